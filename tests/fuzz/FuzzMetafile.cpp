// libFuzzer target for the metafile reader and player (WMF and EMF alike: the format is
// told by the content; the two targets differ in their seeds).
#include <cstddef>
#include <cstdint>

#include "picture/metafile/Metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vx::FuzzMetafile(data, size);
}
