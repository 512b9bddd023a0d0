#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The skin under construction: 17 sections of 4 picture slots, and the rules
// for filling and saving them. The window only shows this and forwards clicks,
// so everything here runs without a screen.
//
// What it writes is the game's skin folder format, known here only through
// these names (the game matches them without regard to letter case):
//   <folder>/<name>/{1..9,Plus,Stop,Turns Changer,ZOLU,Cards Changer,Blank,Plus3,Misc}/<Colour>.bmp
namespace skinmaker {

inline constexpr int kSections = 17;
inline constexpr int kSlots = 4;
inline constexpr int kCardsChangerSection = 13;
inline constexpr int kMiscSection = 16;
inline constexpr int kMaxWidth = 75;
inline constexpr int kMaxHeight = 100;

// What an action leaves in the log list (which it replaces) and whether the
// window should beep.
struct Outcome {
    QStringList log;
    bool beep = false;
    bool done = false;
};

class SkinDraft {
  public:
    // Writes one picture as a bitmap file; false when it did not reach the disk.
    using PictureWriter = std::function<bool(const QImage& picture, const QString& path)>;

    SkinDraft();

    static const QStringList& SectionTexts();
    static QStringList SlotCaptions(int section);
    // Section 13 uses only its blue and red slots.
    static bool SlotUsed(int section, int slot);

    const QImage& Picture(int section, int slot) const;
    bool IsSet(int section, int slot) const;

    // The file the user chose for a slot: refused unless it is a picture of at
    // most 75 x 100 (the size is read before the picture is decoded).
    Outcome ChoosePicture(int section, int slot, const QString& path);

    // Trimmed, without / \ * ? | > < " and trimmed again.
    static QString CleanSkinName(const QString& typed);

    // Writes the skin into `folder`/`name`; refuses an empty or unusable name,
    // unset slots and an existing skin folder.
    Outcome Save(const QString& folder, const QString& name) const;

    void Reset();

    void SetPictureWriter(PictureWriter writer) { writer_ = std::move(writer); }

    // The built-in pictures: an empty card, and the mark of a slot not used.
    static const QImage& BlankPicture();
    static const QImage& UnusedSlotPicture();

  private:
    struct Slot {
        QImage picture;
        bool set = false;
    };
    std::array<std::array<Slot, kSlots>, kSections> slots_;
    PictureWriter writer_;
};

// Writes a picture as a 24-bit BMP through a temporary file, so a failure
// anywhere (encoding, a full disk, closing) is reported and leaves no
// half-written file under the real name.
bool WriteBitmap(const QImage& picture, const QString& path);

} // namespace skinmaker
