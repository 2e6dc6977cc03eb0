#pragma once
// The folders below the base folder that the terminal works in, made at start-up: "daten"
// (settings, record store, caches), "bilder" (pictures) and "tmp". A fresh installation gets
// the terminal page's default pictures in "bilder" from the copies compiled into the program.

// Makes each folder that is missing and writes each default picture that "bilder" lacks (a
// picture of that name already there, the operator's own, is kept). False when a folder could
// not be made or a picture not written; start-up goes on all the same.
bool PrepareBaseFolders();
