#pragma once
// A chosen picture file taken into the picture folder ("bilder"), where the terminal page looks
// for its background. Any thread.
#include "platform/CString.h"

// Copies the file at path into the picture folder under its own file name, replacing a file of
// that name so that a crash leaves the old or the new picture, never part of one. Nothing is
// copied when path already is that very file (same device and inode): the file system is
// case-sensitive, so "BILD.JPG" beside "bild.jpg" in the picture folder is another file and is
// copied. False when nothing could be copied (the picture folder then keeps what it had); true
// also when path is the file in the picture folder.
bool CopyIntoPictureFolder(const CString& path);
