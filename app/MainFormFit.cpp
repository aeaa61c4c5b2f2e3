// The show's pictures prepared for the display: each picture is read for the box the
// display will show it in, and when that box changes the next picture and the one on show
// are read again for the new one. The picture on show is taken over without a transition.
#include <QCheckBox>
#include <QTimer>

#include <utility>

#include "app/DisplayFit.h"
#include "app/MainForm.h"
#include "app/PictureLoader.h"
#include "app/ShownPicture.h"
#include "runtime/Application.h"

namespace vx {

void TMainForm::CreateDisplayFit() {
  FRefitLoader = std::make_unique<TPictureLoader>(
      [this](const std::string& path, std::unique_ptr<TGraphic> graphic, TPictureSize,
             std::exception_ptr error) { RefitLoaded(path, std::move(graphic), error); });
  FFit = new TDisplayFit(
      *Veloxa, [this] { DisplayBoxChanged(); }, this);
  FFit->setObjectName(QStringLiteral("DisplayFit"));
  FFit->OnResize = [this] { KeepShownSize(); };
}

void TMainForm::ckSmoothScalingClick() {
  FFit->SetEnabled(ckSmoothScaling->isChecked());
}

bool TMainForm::Refitting() const {
  return FRefitLoader->Pending() || FFit->Waiting();
}

void TMainForm::LoadPicture(const std::string& name, const std::string& path) {
  FLoadingName = name;
  FLoadingPath = path;
  FLoadingBox = FFit->Box();
  // Read on the loader's thread; the picture arrives in PictureLoaded.
  FLoader->Load(path, FLoadingBox);
}

void TMainForm::PictureRead() {
  FNextPath = FLoadingPath;
  FNextBox = FLoadingBox;
  FNextFull = FLoadingFull;
}

void TMainForm::PictureShown() {
  FShownPath = FNextPath;
  FShownBox = FNextBox;
  FShownFull = FNextFull;
  SetInterimStretch(false);
  // What was being prepared for the picture shown before is of no use any more.
  FRefitLoader->Cancel();
  FRefitted.reset();
  FRefitPath.clear();
}

void TMainForm::DisplayBoxChanged() {
  const std::optional<TFitBox> box = FFit->Box();
  // The next picture, being read or read already, is read again for the new box. The show
  // waits for it as it waits for any picture being read.
  if (FLoader->Pending()) {
    if (!SameBox(FLoadingBox, box)) LoadPicture(FLoadingName, FLoadingPath);
  } else if (!FNextName.empty() && !SameBox(FNextBox, box)) {
    LoadPicture(FNextName, FNextPath);
  }
  RefitShown();
}

void TMainForm::RefitShown() {
  const std::optional<TFitBox> box = FFit->Box();
  if (FShownPath.empty() || SameBox(FShownBox, box)) {
    FRefitLoader->Cancel();
    FRefitted.reset();
    FRefitPath.clear();
    return;
  }
  // Asked for already: being read, held for the end of a transition, or failed.
  if (FRefitPath == FShownPath && SameBox(FRefitBox, box)) return;
  FRefitted.reset();
  FRefitPath = FShownPath;
  FRefitBox = box;
  FRefitLoader->Load(FRefitPath, FRefitBox);
}

void TMainForm::RefitLoaded(const std::string& path, std::unique_ptr<TGraphic> graphic,
                            std::exception_ptr error) {
  // A picture that cannot be read again (gone since it was shown) stays on show as it is:
  // it was read once, and the show reports the file when it comes round again.
  if (error || !graphic || path != FShownPath) return;
  FRefitted = std::move(graphic);
  TakeOverRefit();
}

void TMainForm::TakeOverRefit() {
  // During a transition the picture waits for its end.
  if (!FRefitted || Veloxa->Busy()) return;
  if (FRefitPath != FShownPath) {
    FRefitted.reset();
    return;
  }
  if (ReplaceShownPicture(*Veloxa, std::move(FRefitted))) {
    FShownBox = FRefitBox;
    // The new copy has the size the enlarged one was shown at.
    SetInterimStretch(false);
  }
  FRefitted.reset();
}

void TMainForm::KeepShownSize() {
  // A display that grows would show the copy prepared for its old size as small as it is,
  // until the copy for the new size comes: meanwhile the display enlarges it to the size
  // that one will have, so the picture does not shrink and grow back. A picture that is
  // smaller than the new box keeps its place and size as the display's own rule gives them.
  bool enlarge = false;
  if (!FShownPath.empty() && FShownBox && FShownBox->Mode == fmProportional &&
      ckProportional->isChecked() && !ckStretch->isChecked()) {
    if (const std::optional<TFitBox> box = FFit->Box(); box && box->Mode == fmProportional) {
      const TPictureSize fitted = FitSize(FShownFull.Width, FShownFull.Height, *box);
      enlarge = fitted.Width == box->Width || fitted.Height == box->Height;
    }
  }
  SetInterimStretch(enlarge);
}

void TMainForm::SetInterimStretch(bool on) {
  if (on == FInterimStretch) return;
  FInterimStretch = on;
  // The user's choice stays in the check box; the display follows it again afterwards.
  Veloxa->SetStretch(on || ckStretch->isChecked());
}

void TMainForm::AfterTransition() {
  // Not from inside the display's stop: it may not start again from there. A transition
  // that begins meanwhile changes the picture on show, and what was prepared for the old
  // one is dropped.
  QTimer::singleShot(0, this, [this] {
    Guarded([this] {
      if (Veloxa->Busy()) return;
      TakeOverRefit();
      RefitShown();
    });
  });
}

}  // namespace vx
