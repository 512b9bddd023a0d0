/*
 * Keeps the skin being built as 17 sections of 4 slots, each holding a picture and a flag saying
 * the user set it, and turns it into a tree of bitmap files. kSectionTable pairs each section's
 * list text with its folder name by index, and the colour and misc tables are indexed by slot.
 * ChoosePicture checks a file with ReadPicture before storing it; Save cleans the name, requires
 * every used slot to be set, then creates the folders and sends each used slot through writer_,
 * which is WriteBitmap unless SetPictureWriter replaces it. The blank and unused-slot pictures are
 * drawn once, on first use.
 */
#include "SkinDraft.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace skinmaker {
namespace {

struct Section {
    const char* text;   // in the section list
    const char* folder; // written on disk
};

// The order is the section index: entry 13 must stay the cards changer and entry 16 the misc
// section, to match kCardsChangerSection and kMiscSection.
constexpr std::array<Section, kSections> kSectionTable = {{
    {"ONEs", "1"},
    {"TWOs", "2"},
    {"THREEs", "3"},
    {"FOURs", "4"},
    {"FIVEs", "5"},
    {"SIXes", "6"},
    {"SEVENs", "7"},
    {"EIGHTs", "8"},
    {"NINEs", "9"},
    {"PLUSes", "Plus"},
    {"STOPs", "Stop"},
    {"TURN CHANGERs", "Turns Changer"},
    {"ZOLUes", "ZOLU"},
    {"CARD CHANGERs", "Cards Changer"},
    {"BLANKs", "Blank"},
    {"PLUS 3s", "Plus3"},
    {"MISC", "Misc"},
}};

// Slot order is 0 Blue, 1 Green, 2 Red, 3 Yellow, so the cards changer's slots 0 and 2 are blue
// and red.
constexpr std::array<const char*, kSlots> kColours = {"Blue", "Green", "Red", "Yellow"};
// These three misc tables run in parallel by slot: the file name, the caption shown, and the name
// listed when the slot is unset.
constexpr std::array<const char*, kSlots> kMiscFiles = {"Back.bmp", "Color Changer.bmp", "Plus3.bmp",
                                                        "Super ZOLU.bmp"};
constexpr std::array<const char*, kSlots> kMiscCaptions = {"Back Side", "Color Changer", "+3", "Super Zolu"};
constexpr std::array<const char*, kSlots> kMiscUnset = {"Back Picture", "Color Changer", "+3 Card",
                                                        "SUPER ZOLU"};

// No picture of a card is anywhere near this; it keeps a stray film out of memory.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

// Section 0, slot 3 gives "Yellow.bmp"; the misc section's slot 1 gives "Color Changer.bmp".
QString FileName(int section, int slot) {
    if (section == kMiscSection) return QString::fromLatin1(kMiscFiles[slot]);
    return QString::fromLatin1(kColours[slot]) + QStringLiteral(".bmp");
}

enum class Check { Fits, NotAPicture, TooBig };

Check ReadPicture(const QString& path, QImage& picture) {
    const QFileInfo info(path);
    // A missing file, a folder, or a file over 8 MiB counts as not a picture rather than too big.
    if (!info.isFile() || info.size() > kMaxFileBytes) return Check::NotAPicture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Check::NotAPicture;
    QByteArray data = file.read(kMaxFileBytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    // About 1 MB is far above the 30,000 bytes that a 75 x 100 picture at 4 bytes per pixel
    // decodes to, so only a bigger picture hits the limit.
    reader.setAllocationLimit(1); // megabytes
    // The header's size first: a small file claiming a huge picture is turned
    // away before anything is allocated for it.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxWidth || size.height() > kMaxHeight)) return Check::TooBig;
    // A header with no readable or empty size, or a decode that fails, counts as not a picture.
    if (!size.isValid() || size.isEmpty() || !reader.read(&picture) || picture.isNull())
        return Check::NotAPicture;
    // The decoded size is checked again, so a picture that reaches this point is never larger than
    // 75 x 100.
    if (picture.width() > kMaxWidth || picture.height() > kMaxHeight) return Check::TooBig;
    return Check::Fits;
}

// "/x/Skinz" becomes "/x/Skinz/", while "/x/Skinz/" is left unchanged.
QString WithSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// A 75 x 100 card: a grey outline, a dashed rounded border 5 px inside, and a plus inside a circle
// at the centre (37.5, 50).
QImage DrawBlank() {
    QImage card(kMaxWidth, kMaxHeight, QImage::Format_RGB32);
    card.fill(QColor(246, 246, 242));
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 156), 1));
    p.drawRect(QRectF(0.5, 0.5, kMaxWidth - 1, kMaxHeight - 1));
    p.setPen(QPen(QColor(176, 176, 184), 1.5, Qt::DashLine));
    p.drawRoundedRect(QRectF(5, 5, kMaxWidth - 10, kMaxHeight - 10), 5, 5);
    const QPointF c(kMaxWidth / 2.0, kMaxHeight / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(222, 222, 228));
    p.drawEllipse(c, 17, 17);
    p.setBrush(QColor(160, 160, 170));
    p.drawRoundedRect(QRectF(c.x() - 2.5, c.y() - 10, 5, 20), 1.5, 1.5);
    p.drawRoundedRect(QRectF(c.x() - 10, c.y() - 2.5, 20, 5), 1.5, 1.5);
    return card;
}

QImage DrawUnused() {
    QImage card(kMaxWidth, kMaxHeight, QImage::Format_RGB32);
    card.fill(QColor(190, 190, 196));
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(172, 172, 180), 1));
    // Each line rises at 45 degrees, 7 px apart; starting at x = -100 means the first line runs
    // from (-100, 100) to (0, 0), so the hatching also covers the left corner.
    for (int x = -kMaxHeight; x < kMaxWidth; x += 7)
        p.drawLine(QPointF(x, kMaxHeight), QPointF(x + kMaxHeight, 0));
    p.setPen(QPen(QColor(120, 120, 128), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kMaxWidth - 1, kMaxHeight - 1));
    const QPointF c(kMaxWidth / 2.0, kMaxHeight / 2.0);
    p.setPen(QPen(QColor(120, 120, 128), 4));
    p.drawEllipse(c, 16, 16);
    p.drawLine(c + QPointF(-11, 11), c + QPointF(11, -11));
    return card;
}

} // namespace

// A function-local static is built on the first call only, and every later call returns the same
// image.
const QImage& SkinDraft::BlankPicture() {
    static const QImage blank = DrawBlank();
    return blank;
}

const QImage& SkinDraft::UnusedSlotPicture() {
    static const QImage unused = DrawUnused();
    return unused;
}

// Reset fills every slot, so a new draft starts with blank cards that are all unset.
SkinDraft::SkinDraft() : writer_(&WriteBitmap) {
    Reset();
}

const QStringList& SkinDraft::SectionTexts() {
    static const QStringList texts = [] {
        QStringList list;
        for (const Section& s : kSectionTable)
            list << QString::fromLatin1(s.text);
        return list;
    }();
    return texts;
}

QStringList SkinDraft::SlotCaptions(int section) {
    QStringList captions;
    for (int slot = 0; slot < kSlots; ++slot)
        captions << QString::fromLatin1(section == kMiscSection ? kMiscCaptions[slot] : kColours[slot]);
    return captions;
}

// Out-of-range indexes answer false, which keeps Picture and IsSet from reading past slots_.
bool SkinDraft::SlotUsed(int section, int slot) {
    if (section < 0 || section >= kSections || slot < 0 || slot >= kSlots) return false;
    return section != kCardsChangerSection || slot == 0 || slot == 2;
}

const QImage& SkinDraft::Picture(int section, int slot) const {
    // An unused slot always shows the shared mark, never the picture stored in it.
    if (!SlotUsed(section, slot)) return UnusedSlotPicture();
    return slots_[section][slot].picture;
}

bool SkinDraft::IsSet(int section, int slot) const {
    return SlotUsed(section, slot) && slots_[section][slot].set;
}

Outcome SkinDraft::ChoosePicture(int section, int slot, const QString& path) {
    Outcome out;
    // An unused slot or an empty path gives an empty outcome: no log, no beep, not done.
    if (!SlotUsed(section, slot) || path.isEmpty()) return out;
    QImage picture;
    switch (ReadPicture(path, picture)) {
    case Check::NotAPicture:
        out.beep = true;
        out.log << QStringLiteral("ERROR:") << QStringLiteral("Invalid picture!");
        return out;
    case Check::TooBig:
        out.beep = true;
        out.log << QStringLiteral("ERROR:") << QStringLiteral("Can't Load Picture:")
                << QDir::toNativeSeparators(path) << QStringLiteral("Picture is too big!")
                << QStringLiteral("Max picutre's Width is 75 pixels")
                << QStringLiteral("Max picture's Height is 100 pixels")
                << QStringLiteral("(100x75 pixels is the max size)");
        return out;
    case Check::Fits:
        break;
    }
    // A slot changes only when the picture fits, so a refused file leaves the old picture in
    // place.
    slots_[section][slot] = {std::move(picture), true};
    out.log << QStringLiteral("Picture Loaded");
    out.done = true;
    return out;
}

// Removing characters can expose new spaces at the ends: "*  Mine" loses its "*" and becomes "
// Mine", and the second trim turns it into "Mine".
QString SkinDraft::CleanSkinName(const QString& typed) {
    QString name = typed.trimmed();
    static const QString forbidden = QStringLiteral("/\\*?|><\"");
    name.removeIf([](QChar c) { return forbidden.contains(c); });
    return name.trimmed();
}

Outcome SkinDraft::Save(const QString& folder, const QString& typedName) const {
    Outcome out;
    const QString name = CleanSkinName(typedName);
    // "." and ".." would put the pictures beside the skins or above them.
    const bool usableName = !name.isEmpty() && name != u"." && name != u"..";
    // The name problem and the list of unset pictures are reported together; the heading below is
    // always added, even when nothing follows it.
    if (name.isEmpty())
        out.log << QStringLiteral("Must enter a name for the skin");
    else if (!usableName)
        out.log << QStringLiteral("Can't use this name for the skin");
    out.log << QStringLiteral("These Pictures were not set:");
    bool complete = true;
    for (int section = 0; section < kSections; ++section) {
        for (int slot = 0; slot < kSlots; ++slot) {
            // Each unset used slot is listed, e.g. "Green-TWOs" for section 1 slot 1, or "Back
            // Picture" for misc slot 0.
            if (!SlotUsed(section, slot) || slots_[section][slot].set) continue;
            complete = false;
            if (section == kMiscSection)
                out.log << QString::fromLatin1(kMiscUnset[slot]);
            else
                out.log << QString::fromLatin1(kColours[slot]) + u'-' + SectionTexts()[section];
        }
    }
    if (!usableName || !complete) {
        out.beep = true;
        return out;
    }

    // Every check has passed, so the list of unset pictures gives way to the result of writing.
    out.log.clear();
    // A folder of "/x/Skinz" and a name of "Mine" give "/x/Skinz/Mine/".
    const QString skin = WithSlash(folder) + name + u'/';
    // mkdir fails on an existing folder: an earlier skin of the same name is
    // never written over.
    bool written = QFileInfo(WithSlash(folder)).isDir() && QDir().mkdir(skin);
    // Writing stops at the first failed folder or file, and whatever was created before that stays
    // on disk.
    for (int section = 0; written && section < kSections; ++section) {
        const QString sub = skin + QString::fromLatin1(kSectionTable[section].folder) + u'/';
        written = QDir().mkdir(sub);
        for (int slot = 0; written && slot < kSlots; ++slot)
            if (SlotUsed(section, slot))
                written = writer_(slots_[section][slot].picture, sub + FileName(section, slot));
    }
    if (!written) {
        out.log << QStringLiteral("ERROR:") << QStringLiteral("Error writing to disk")
                << QStringLiteral("Files maybe already exist")
                << QStringLiteral("Folders maybe already exist");
        return out;
    }
    out.log << QStringLiteral("Save Successful");
    out.done = true;
    return out;
}

// Every slot, used or not, goes back to the blank picture and becomes unset.
void SkinDraft::Reset() {
    for (auto& section : slots_)
        for (Slot& slot : section)
            slot = {BlankPicture(), false};
}

bool WriteBitmap(const QImage& picture, const QString& path) {
    // Flattened onto white: no alpha, so the bitmap has 24 bits per pixel.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter encoder(&buffer, "bmp");
    // Encoding happens in memory first, so a picture that fails to encode never opens a file.
    if (!encoder.write(flat)) return false;
    // QSaveFile writes to a temporary file and gives it the real name only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        // A short write is cancelled, so the partial file never replaces the real name.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace skinmaker
