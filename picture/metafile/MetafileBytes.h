// Reading the little-endian fields of a metafile without ever stepping outside its bytes.
//
// Every read checks the bytes left first and throws TMalformed when a field would run past
// the end; the caller adds which file and which record it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vx::metafile {

// A structural fault in the bytes of a metafile; the message says what, not where.
class TMalformed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A view of some bytes with a read position.
class TByteReader {
 public:
  TByteReader() = default;
  TByteReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

  const uint8_t* Data() const { return FData; }
  size_t Size() const { return FSize; }
  size_t Pos() const { return FPos; }
  size_t Left() const { return FSize - FPos; }
  const uint8_t* Here() const { return FData + FPos; }

  // Throws unless `n` more bytes are there.
  void Need(uint64_t n, const char* what = "a field") const {
    if (n > Left()) throw TMalformed(std::string(what) + " runs past the end of its record");
  }
  void Seek(size_t pos) {
    if (pos > FSize) throw TMalformed("an offset points past the end of its record");
    FPos = pos;
  }
  void Skip(uint64_t n) {
    Need(n);
    FPos += size_t(n);
  }

  uint8_t U8() {
    Need(1);
    return FData[FPos++];
  }
  uint16_t U16() {
    Need(2);
    const uint16_t v = uint16_t(FData[FPos] | (FData[FPos + 1] << 8));
    FPos += 2;
    return v;
  }
  int16_t S16() { return int16_t(U16()); }
  uint32_t U32() {
    Need(4);
    const uint32_t v = uint32_t(FData[FPos]) | (uint32_t(FData[FPos + 1]) << 8) |
                       (uint32_t(FData[FPos + 2]) << 16) | (uint32_t(FData[FPos + 3]) << 24);
    FPos += 4;
    return v;
  }
  int32_t S32() { return int32_t(U32()); }
  float F32() {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

  // The `n` bytes from offset `offset` of this view, as a view of their own.
  TByteReader Sub(uint64_t offset, uint64_t n, const char* what = "a block") const {
    if (offset > FSize || n > FSize - offset)
      throw TMalformed(std::string(what) + " lies outside its record");
    return TByteReader(FData + offset, size_t(n));
  }
  // The bytes from the read position to the end.
  TByteReader Rest() const { return TByteReader(Here(), Left()); }

 private:
  const uint8_t* FData = nullptr;
  size_t FSize = 0;
  size_t FPos = 0;
};

}  // namespace vx::metafile
