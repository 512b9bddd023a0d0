/*
 * Shows the sound switches as check boxes, the song title, and buttons for the previous and next
 * song. A click on Music, Repeat or Shuffle goes through the jukebox once SetJukebox has given
 * one; before that it writes the switches directly. The sound box always writes the switches
 * directly. ShowSwitches redraws every box from the switches with signals blocked and enables the
 * song buttons only while Music is on. The jukebox calls SongShown and PlayMusicChanged to keep
 * the title and boxes current when the music changes by itself.
 */
#include "game/menus/ui/SoundMenu.h"

#include "common/Text1255.h"
#include "options/ConfigFile.h"
#include "ui/ImageButton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zolu {
namespace {

QCheckBox* MakeBox(const char* objectName, const char* caption, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

// Blocked so that showing a stored value raises no signal from the box.
void Show(QCheckBox* box, bool set) {
    const QSignalBlocker quiet(box);
    box->setChecked(set);
}

} // namespace

SoundMenu::SoundMenu(SoundSwitches& switches, QWidget* parent)
    : MenuPanel(QStringLiteral("SoundFRM"), QStringLiteral("Sound and Music"), parent), switches_(switches) {
    auto* body = new QWidget(this);
    body->setGeometry(Body());
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(5);

    music_ = MakeBox("MusicCHK", "Play Music", body);
    sound_ = MakeBox("SoundCHK", "Play Sounds", body);
    repeat_ = MakeBox("RepeatCHK", "Repeat", body);
    random_ = MakeBox("RandomCHK", "Shuffle", body);
    for (QCheckBox* box : {music_, sound_, repeat_, random_})
        column->addWidget(box);

    songName_ = new QLabel(body);
    songName_->setObjectName(QStringLiteral("SongNameLBL"));
    songName_->setAlignment(Qt::AlignCenter);
    songName_->setWordWrap(true);
    songName_->setMinimumHeight(40);
    column->addSpacing(4);
    column->addWidget(songName_);
    column->addStretch();

    // Made through AddButton so that SetLook repaints them; the row layout places them, not Body.
    prev_ = AddButton(QStringLiteral("PrevSongCMD"), QStringLiteral("<< Prev"), QSize(80, 28));
    next_ = AddButton(QStringLiteral("NextSongCMD"), QStringLiteral("Next >>"), QSize(80, 28));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(prev_);
    row->addWidget(next_);
    row->addStretch();
    column->addLayout(row);
    close_ = AddCloseButton(QStringLiteral("CloseMusicCMD"));

    connect(music_, &QCheckBox::clicked, this, &SoundMenu::MusicClicked);
    // Sound does not involve the jukebox, so it is written to the switches even when one is set.
    connect(sound_, &QCheckBox::clicked, this, [this](bool set) { switches_.Sound = set; });
    connect(repeat_, &QCheckBox::clicked, this, [this](bool set) {
        if (jukebox_)
            jukebox_->SetRepeat(set);
        else
            switches_.Repeat = set;
    });
    connect(random_, &QCheckBox::clicked, this, [this](bool set) {
        if (jukebox_)
            jukebox_->SetShuffle(set);
        else
            switches_.Shuffle = set;
    });
    // Both song buttons do nothing until a jukebox is set.
    connect(next_, &ImageButton::Click, this, [this] {
        if (jukebox_) jukebox_->NextSong();
    });
    connect(prev_, &ImageButton::Click, this, [this] {
        if (jukebox_) jukebox_->PrevSong();
    });
    connect(close_, &ImageButton::Click, this, &SoundMenu::CloseClicked);

    // Look() is still 1 here; SetLook later recolours the boxes through the menu's own PaintBoxes
    // call.
    PaintBoxes(this, Look());
    ShowSwitches();
}

// Passing null goes back to writing the switches directly, and the song label keeps its last text.
void SoundMenu::SetJukebox(Jukebox* jukebox) {
    jukebox_ = jukebox;
    ShowSwitches();
}

void SoundMenu::ShowSwitches() {
    Show(music_, switches_.Music);
    Show(sound_, switches_.Sound);
    Show(repeat_, switches_.Repeat);
    Show(random_, switches_.Shuffle);
    next_->SetEnabled(switches_.Music);
    prev_->SetEnabled(switches_.Music);
    // Without a jukebox the song label is left as it was.
    if (jukebox_) songName_->setText(FromWire(jukebox_->SongLabel()));
}

void SoundMenu::MusicClicked(bool set) {
    if (jukebox_)
        jukebox_->SetPlayMusic(set); // reports back through PlayMusicChanged
    else
        switches_.Music = set;
    // Redraws from the switches after the call, so the boxes and buttons show what the switches
    // hold then, whatever was clicked.
    ShowSwitches();
}

// The song index is not used; only the title is shown, turned into a QString by FromWire.
void SoundMenu::SongShown(int, std::string_view title) {
    songName_->setText(FromWire(title));
}

void SoundMenu::PlayMusicChanged(bool) {
    // The jukebox may turn the music off by itself (a song that cannot play).
    ShowSwitches();
}

} // namespace zolu
