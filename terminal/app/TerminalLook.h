#pragma once
// What the terminal sets of the framework before and after the framework starts: the product
// descriptor (before any framework part reads it) and the look: options, list fonts, the touch
// scheme with the flat command images, the terminal's picture strips and the cloud-bar colours,
// and the languages offered. UI thread, during start-up, before any window exists.

// The terminal's product descriptor values; all other fields keep the framework's defaults.
void FillTerminalDescriptor();

// The look settings and languages, then the touch scheme and the entries set after it (the
// framework's start installs the tables behind the drawing toolkit's seam), and the open
// dialog's rows and buttons a finger high.
void ApplyTerminalLook();
