// TPicture: a container for one graphic of any kind, with a change notification. It reads
// picture files by their extension through the graphic kinds registered for them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "picture/BitmapGraphic.h"
#include "picture/Graphic.h"

namespace vx {

class TPicture {
 public:
  using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

  TPicture() = default;
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // The graphic, or null when the picture holds none.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // Holds a copy of the graphic (none for null).
  void SetGraphic(const TGraphic* graphic);
  // Takes the graphic over.
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // The picture as a bitmap graphic; one that holds no bitmap graphic is given a new,
  // empty one first.
  TBitmapGraphic& Bitmap();

  // Holds a copy of the other picture's graphic.
  void Assign(const TPicture& source);
  // Reads a file with the graphic kind registered for its extension. On failure the
  // picture keeps what it held and EInvalidGraphic names the file and the reason.
  void LoadFromFile(const std::string& path);

  int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Called after every change of the graphic or of its content.
  std::function<void()> OnChange;
  void Changed();

  // Registers a graphic kind for a file extension (without the dot; letter case does not
  // matter here or anywhere else); a later registration for the same extension replaces
  // the earlier one.
  static void RegisterFileFormat(const std::string& extension, const std::string& description,
                                 TGraphicFactory factory);
  // The registered extensions, in registration order.
  static std::vector<std::string> FileExtensions();
  static bool SupportsExtension(const std::string& extension);

 private:
  void Attach();
  std::unique_ptr<TGraphic> FGraphic;
};

// Detaches a picture's change notification for one scope and puts it back when the scope
// ends, also when it is left by an exception.
class TChangeDetach {
 public:
  explicit TChangeDetach(TPicture& picture)
      : FPicture(picture), FSaved(std::move(picture.OnChange)) {
    FPicture.OnChange = nullptr;
  }
  ~TChangeDetach() { FPicture.OnChange = std::move(FSaved); }
  TChangeDetach(const TChangeDetach&) = delete;
  TChangeDetach& operator=(const TChangeDetach&) = delete;

 private:
  TPicture& FPicture;
  std::function<void()> FSaved;
};

}  // namespace vx
