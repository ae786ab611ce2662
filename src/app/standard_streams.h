// The three standard descriptors, made sure to be open before any file is.
// A program started with one of them closed (`premiers >&-`) would otherwise
// open liste1.txt or NN1.txt on descriptor 1 or 2, and its menus or its
// messages would be written into the list.
#pragma once

// Opens /dev/null on every standard descriptor that is closed. Returns false
// when one stays closed (no /dev/null): no list file may be opened then.
bool open_closed_standard_streams();

// Whether standard output is closed (before open_closed_standard_streams):
// an answer written there would be lost.
bool standard_output_closed();
