// The heap settings a program that draws transitions runs best with. They act on the whole
// process, so a program's main applies them once, before its first frame; the libraries
// never change them on their own.
#pragma once

namespace vx {

// Keeps memory that frames free for the frames after them instead of handing it back to
// the system after each one. Does nothing where the C library has no such settings.
void TuneHeapForFrames();

}  // namespace vx
