// A want of memory ends the program with a sentence, through a thrown
// std::bad_alloc; throwing takes memory too, which the C++ runtime sets
// aside when the process starts. A process started with too little memory
// for that would abort at its first want instead: it is told at once.
#pragma once

// The sentence and status of a want of memory.
inline constexpr char kNoMemory[] =
    "Memoire insuffisante : le calcul s'arrete, et les nombres premiers deja calcules restent "
    "dans la liste ; liberez de la memoire ou relevez la limite de memoire (ulimit -v), puis "
    "relancez le programme.";

// Whether the process has the room to report a want of memory later: false
// when a probe of a few hundred KiB cannot be had. When it has, the stack's
// mapping is grown at once to what reporting may need.
bool room_to_report_memory();
