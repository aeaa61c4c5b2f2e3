/*
 * Answers which file names count as pictures and builds the dialog filter from the same extension
 * list, which TPicture keeps. Names are lowered with ASCII-only letter rules, so the locale has no
 * say. Qt's own format list is gathered separately, sorted and without duplicates.
 */
#include "picture/PictureFormats.h"

#include <QByteArray>
#include <QImageReader>

#include <algorithm>

#include "picture/Picture.h"

namespace vx {

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

std::vector<std::string> ImageReaderExtensions() {
  std::vector<std::string> result;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    std::string ext = format.toStdString();
    std::transform(ext.begin(), ext.end(), ext.begin(), Lower);
    // Lowering can make two names equal, so the duplicate test comes after it.
    if (!ext.empty() && std::find(result.begin(), result.end(), ext) == result.end())
      result.push_back(std::move(ext));
  }
  std::sort(result.begin(), result.end());
  return result;
}

std::vector<std::string> PictureFileExtensions() {
  // The container registers Qt's formats too: its list is the one list.
  return TPicture::FileExtensions();
}

bool IsPictureFileName(std::string_view name) {
  const size_t dot = name.rfind('.');
  // A name without a dot, or ending in one, has no extension: "photo" and "photo." are refused,
  // while "a.b.PNG" is looked up as "png".
  if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
  std::string ext(name.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(), Lower);
  return TPicture::SupportsExtension(ext);
}

std::string PictureFileFilter() {
  std::string masks;
  for (const std::string& ext : PictureFileExtensions()) {
    std::string upper = ext;
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    masks += (masks.empty() ? "*." : " *.") + ext + " *." + upper;
  }
  return "All pictures (" + masks + ");;All files (*)";
}

}  // namespace vx
