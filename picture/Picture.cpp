/*
 * Keeps one graphic that can be swapped, and a process-wide table that maps file extensions to the
 * factories creating graphics. Loading a file finds the factory by extension, lets a new graphic
 * read the file and only then installs it. Each installed graphic is wired to report its changes
 * through the picture to the picture's own OnChange. The table is shared by all pictures, so its
 * users hold its lock.
 */
#include "picture/Picture.h"

#include <algorithm>
#include <mutex>

#include "picture/IconGraphic.h"
#include "picture/ImageFile.h"
#include "picture/MetafileGraphic.h"
#include "picture/PictureFormats.h"
#include "raster/Errors.h"

namespace vx {

namespace {

struct TFileFormat {
  std::string Extension;
  std::string Description;
  TPicture::TGraphicFactory Factory;
};

struct TRegistry {
  std::mutex Lock;
  std::vector<TFileFormat> Formats;

  TRegistry() {
    auto bitmap = [] { return std::make_unique<TBitmapGraphic>(); };
    auto icon = [] { return std::make_unique<TIconGraphic>(); };
    Formats.push_back({"jpg", "JPEG Image File", bitmap});
    Formats.push_back({"jpeg", "JPEG Image File", bitmap});
    Formats.push_back({"bmp", "Bitmaps", bitmap});
    Formats.push_back({"ico", "Icons", icon});
    Formats.push_back({"png", "Portable Network Graphics", bitmap});
    auto metafile = [] { return std::make_unique<TMetafileGraphic>(); };
    Formats.push_back({"emf", "Enhanced Metafiles", metafile});
    Formats.push_back({"wmf", "Metafiles", metafile});
    // Every other format Qt's readers read (GIF, WebP, TIFF, … as their plug-ins are
    // installed), with its transparent parts kept, so that they show what lies beneath.
    for (const std::string& ext : ImageReaderExtensions()) {
      // Formats grows during the loop, so this also drops repeats within the reader list; "png",
      // listed above, keeps its bitmap factory.
      const bool known = std::any_of(Formats.begin(), Formats.end(),
                                     [&](const TFileFormat& f) { return f.Extension == ext; });
      if (!known) Formats.push_back({ext, "Pictures", icon});
    }
  }
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// Extensions are compared without regard to letter case.
std::string Lower(std::string s) {
  // Only ASCII letters change; other bytes, such as those of UTF-8 names, stay as they are.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

}  // namespace

TPicture::~TPicture() {
  // No notifications while the picture goes away.
  OnChange = nullptr;
  if (FGraphic) FGraphic->OnChange = nullptr;
}

void TPicture::Attach() {
  // The handler holds a bare pointer to this picture, which is why the destructor clears it.
  if (FGraphic) FGraphic->OnChange = [this] { Changed(); };
}

void TPicture::Changed() {
  if (OnChange) OnChange();
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  SetGraphic(graphic ? graphic->Clone() : nullptr);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
  // Clearing an already empty picture notifies nobody; clearing a filled one does.
  if (!graphic && !FGraphic) return;
  FGraphic = std::move(graphic);
  Attach();
  Changed();
}

TBitmapGraphic& TPicture::Bitmap() {
  if (auto* bitmap = dynamic_cast<TBitmapGraphic*>(FGraphic.get())) return *bitmap;
  auto fresh = std::make_unique<TBitmapGraphic>();
  // The reference is taken before the move and stays good, since moving the pointer leaves the
  // object where it is.
  TBitmapGraphic& result = *fresh;
  SetGraphic(std::move(fresh));
  return result;
}

void TPicture::Assign(const TPicture& source) {
  if (&source == this) return;
  SetGraphic(source.Graphic());
}

void TPicture::LoadFromFile(const std::string& path) {
  const std::string ext = FileExtension(path);
  TGraphicFactory factory;
  {
    // The lock covers only copying the factory out, so a slow load blocks nobody and a factory may
    // itself use the registry without deadlock.
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    for (const TFileFormat& f : r.Formats)
      if (f.Extension == ext) factory = f.Factory;
  }
  if (!factory)
    throw EInvalidGraphic("Cannot read picture \"" + path + "\": " +
                          (ext.empty() ? std::string("the file name has no extension")
                                       : "unknown picture file extension \"." + ext + "\""));
  // If reading throws, the old graphic is still in place and no change is reported.
  std::unique_ptr<TGraphic> graphic = factory();
  graphic->LoadFromFile(path);
  SetGraphic(std::move(graphic));
}

void TPicture::RegisterFileFormat(const std::string& anyCase, const std::string& description,
                                  TGraphicFactory factory) {
  // LoadFromFile compares exactly with a lower-case extension, so entries are stored that way:
  // "PNG" becomes "png" and replaces the built-in entry at its position.
  const std::string extension = Lower(anyCase);
  TRegistry& r = Registry();
  std::lock_guard lock(r.Lock);
  for (TFileFormat& f : r.Formats)
    if (f.Extension == extension) {
      f.Description = description;
      f.Factory = std::move(factory);
      return;
    }
  r.Formats.push_back({extension, description, std::move(factory)});
}

std::vector<std::string> TPicture::FileExtensions() {
  TRegistry& r = Registry();
  std::lock_guard lock(r.Lock);
  std::vector<std::string> result;
  for (const TFileFormat& f : r.Formats) result.push_back(f.Extension);
  return result;
}

bool TPicture::SupportsExtension(const std::string& anyCase) {
  const std::string extension = Lower(anyCase);
  TRegistry& r = Registry();
  std::lock_guard lock(r.Lock);
  for (const TFileFormat& f : r.Formats)
    if (f.Extension == extension) return true;
  return false;
}

}  // namespace vx
