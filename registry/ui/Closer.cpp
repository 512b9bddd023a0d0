/*
 * Shows the shutdown window and decides when it ends. The constructor draws a title, an
 * explanation and a CLOSE ZOLU button, then starts a polling timer and a single-shot deadline
 * timer. Three paths lead to UnloadAll: a poll that sees the withdrawal done, the deadline firing,
 * or a click. UnloadAll stops both timers and runs the unload callback at most once.
 * UnloadAllWindows runs the given unload steps in one fixed order.
 */
#include "registry/ui/Closer.h"

#include "ui/ImageButton.h"
#include "ui/WindowArt.h"

#include <QLabel>

namespace zolu {

void UnloadAllWindows(const WindowUnloads& u) {
    // History goes first and Closer last; a step holding an empty std::function is skipped.
    for (const auto* step :
         {&u.History, &u.FindGames, &u.Options, &u.ConnectionManager, &u.MainGame, &u.PreGame, &u.Closer})
        if (*step) (*step)();
}

Closer::Closer(std::function<bool()> unpublishDone, std::function<void()> unloadAll, QWidget* parent,
               Intervals intervals, int look)
    : FramelessWindow(parent), unpublishDone_(std::move(unpublishDone)), unloadAll_(std::move(unloadAll)) {
    setObjectName("Closer");
    setWindowTitle("Closing ZOLU...");
    setFixedSize(kSize);
    SetBackground(art::WindowBackground(look, kSize, QString()));
    const art::LookColors colors = art::ColorsOf(look);

    label1_ = new QLabel("Closing ZOLU...", this);
    label1_->setObjectName("Label1");
    label1_->setGeometry(16, 14, kSize.width() - 32, 24);
    QFont title = label1_->font();
    title.setBold(true);
    title.setPixelSize(16);
    label1_->setFont(title);
    QPalette titlePalette = label1_->palette();
    titlePalette.setColor(QPalette::WindowText, colors.accent);
    label1_->setPalette(titlePalette);

    label2_ = new QLabel("Your game is still published on the internet, so it will take a few seconds to "
                         "unregister it. you can click on the Close button to close ZOLU anyway.",
                         this);
    label2_->setObjectName("Label2");
    label2_->setWordWrap(true);
    label2_->setGeometry(16, 44, kSize.width() - 32, 72);
    QPalette textPalette = label2_->palette();
    textPalette.setColor(QPalette::WindowText, colors.text);
    label2_->setPalette(textPalette);

    command1_ = new ImageButton(this);
    command1_->setObjectName("Command1");
    const QSize buttonSize(120, 30);
    const art::ButtonPictures pictures = art::TextButton(look, "CLOSE ZOLU", buttonSize);
    command1_->SetPictures(pictures.up, pictures.down, pictures.dis);
    command1_->setGeometry((kSize.width() - buttonSize.width()) / 2,
                           kSize.height() - buttonSize.height() - 14, buttonSize.width(),
                           buttonSize.height());
    connect(command1_, &ImageButton::Click, this, &Closer::Command1Click);

    timer1_.setInterval(intervals.Timer1);
    timer2_.setInterval(intervals.Timer2);
    timer2_.setSingleShot(true);
    // A coarse timer may end the wait a twentieth early or late; four seconds is the promise.
    timer2_.setTimerType(Qt::PreciseTimer);
    connect(&timer1_, &QTimer::timeout, this, &Closer::Timer1Tick);
    connect(&timer2_, &QTimer::timeout, this, &Closer::Timer2Tick);

    // A withdrawal already done at construction only hides the explanation and the button.
    // Unloading still waits for the first Timer1 tick, because nothing here calls UnloadAll.
    if (unpublishDone_()) HideExplanation();
    timer1_.start();
    timer2_.start();
}

void Closer::HideExplanation() {
    label2_->hide();
    command1_->hide();
}

void Closer::Timer1Tick() {
    if (!unpublishDone_()) return;
    HideExplanation();
    timer1_.stop();
    UnloadAll();
}

void Closer::Timer2Tick() {
    timer1_.stop();
    timer2_.stop();
    // Only a deadline that comes before any other ending counts as a timeout. For example, a click
    // at one second stops timer2_, so TimedOut() stays false.
    if (!unloaded_) timedOut_ = true;
    UnloadAll();
}

void Closer::Command1Click() {
    timer1_.stop();
    UnloadAll();
}

void Closer::UnloadAll() {
    // The wait can end three ways, and more than one may come due together.
    if (unloaded_) return;
    // This is set before the callback runs, so a tick or click delivered while the callback is
    // running stops at the check above.
    unloaded_ = true;
    timer1_.stop();
    timer2_.stop();
    if (unloadAll_) unloadAll_(); // last: it may take this window away
}

} // namespace zolu
