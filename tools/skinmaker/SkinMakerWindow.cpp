/*
 * Shows a SkinDraft in a frameless, self-painted window and forwards every action to it. The
 * section list picks which four slots are shown; clicking a picture box runs chooser_ (the file
 * dialog by default) and passes the path to the draft. The folder tree sets the read-only path
 * field, which Save uses as the target folder. Each Outcome replaces the log list and may beep.
 * The window keeps no slot state of its own: after every change it redraws the current section
 * from draft_, which ShowSection does.
 */
#include "SkinMakerWindow.h"

#include "SkinsPlace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

namespace skinmaker {
namespace {

const QString kCaption = QStringLiteral("ZOLU");

// The window's own minimise and close buttons, drawn as plain marks.
class WindowButton : public QAbstractButton {
  public:
    enum class Mark { Minimise, Close };
    WindowButton(Mark mark, QWidget* parent) : QAbstractButton(parent), mark_(mark) {
        setFixedSize(24, 20);
        setCursor(Qt::PointingHandCursor);
        setToolTip(mark == Mark::Close ? QStringLiteral("Close") : QStringLiteral("Minimise"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool close = mark_ == Mark::Close;
        // Pressed is darkest and hovered brighter, and at rest a white at 28 of 255 opacity lets
        // the window's gradient show through.
        const QColor face = isDown()       ? (close ? QColor(150, 30, 36) : QColor(60, 78, 110))
                            : underMouse() ? (close ? QColor(200, 48, 56) : QColor(80, 102, 140))
                                           : QColor(255, 255, 255, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 4, 4);
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = QRectF(rect()).center();
        if (close) {
            p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
            p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
        } else {
            p.drawLine(c + QPointF(-5, 4), c + QPointF(5, 4));
        }
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

  private:
    Mark mark_;
};

// The object name "caption" is what the style sheet's QLabel#caption rule matches.
QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("caption"));
    return label;
}

QString OpenPictureDialog(QWidget* parent, const QString& folder) {
    // Upper-case patterns too: file names on this system are case-sensitive.
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Open Picture..."), folder,
        QStringLiteral("Picture Files (*.bmp *.jpg *.gif *.BMP *.JPG *.GIF)"));
}

// 75 px of picture plus 14 px, so each caption column is wider than the widest picture.
constexpr int kCell = kMaxWidth + 14;

} // namespace

// A click counts only when the left button is released inside an enabled box, so the disabled
// boxes of unused slots never emit.
void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

SkinMakerWindow::SkinMakerWindow(const QString& startFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), chooser_(&OpenPictureDialog),
      pictureFolder_(QDir::homePath()) {
    setObjectName(QStringLiteral("SkinMakerWindow"));
    setWindowTitle(kCaption);
    // The #caption, #Section and #title rules match the object names given to the labels below.
    setStyleSheet(QStringLiteral(
        "QLabel { color: #e8ecf4; }"
        "QLabel:disabled { color: #6b7690; }"
        "QLabel#caption { color: #aeb9d0; font-weight: bold; }"
        "QLabel#Section { color: #ffd65a; font-size: 15px; font-weight: bold; }"
        "QLabel#title { color: white; font-size: 14px; font-weight: bold; }"
        "QListWidget, QTreeView, QLineEdit { background: #f4f6fa; color: #1a2030; border: 1px solid #4a5a7a;"
        "  border-radius: 3px; selection-background-color: #2d64c8; selection-color: white; }"
        "QLineEdit[readOnly=\"true\"] { background: #dde3ee; }"
        "QPushButton { color: white; font-weight: bold; padding: 5px 14px; border: 1px solid #1b2a48;"
        "  border-radius: 4px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4f7ad0, stop:1 "
        "#2b4e98); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6590e4, stop:1 "
        "#3560b0); }"
        "QPushButton:pressed { background: #24427f; }"
        "QPushButton:disabled { color: #9aa4b8; background: #4a5670; }"));

    auto* title = new QLabel(QStringLiteral("ZOLU Skin Maker"), this);
    title->setObjectName(QStringLiteral("title"));
    auto* minimise = new WindowButton(WindowButton::Mark::Minimise, this);
    minimise->setObjectName(QStringLiteral("MinButton"));
    auto* close = new WindowButton(WindowButton::Mark::Close, this);
    close->setObjectName(QStringLiteral("XButton"));
    connect(minimise, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems(SkinDraft::SectionTexts());
    List1->setFixedWidth(150);
    // Room for all 17 sections without a scroll bar.
    List1->setMinimumHeight(List1->sizeHintForRow(0) * List1->count() + 2 * List1->frameWidth() + 4);

    Section = new QLabel(QStringLiteral("Section:"), this);
    Section->setObjectName(QStringLiteral("Section"));

    auto* previews = new QGridLayout;
    previews->setHorizontalSpacing(10);
    for (int slot = 0; slot < kSlots; ++slot) {
        Preview[slot] = new QLabel(this);
        Preview[slot]->setObjectName(QStringLiteral("Preview%1").arg(slot));
        Preview[slot]->setAlignment(Qt::AlignHCenter);
        Preview[slot]->setFixedWidth(kCell);
        Pic[slot] = new PictureBox(this);
        Pic[slot]->setObjectName(QStringLiteral("Pic%1").arg(slot));
        Pic[slot]->setCursor(Qt::PointingHandCursor);
        Pic[slot]->setToolTip(QStringLiteral("Click to choose a picture"));
        previews->addWidget(Preview[slot], 0, slot, Qt::AlignHCenter);
        previews->addWidget(Pic[slot], 1, slot, Qt::AlignHCenter | Qt::AlignTop);
        // slot is captured by value, so each box asks for its own slot of whatever section is
        // current.
        connect(Pic[slot], &PictureBox::clicked, this, [this, slot] { ChoosePicture(slot); });
    }
    // Boxes take their picture's size, and this keeps the row 104 px tall even when every picture
    // in it is smaller.
    previews->setRowMinimumHeight(1, kMaxHeight + 4);

    SkinName = new QLineEdit(this);
    SkinName->setObjectName(QStringLiteral("SkinName"));
    SkinName->setMaxLength(30);
    // The field is cleaned in place, so it shows the name that Save will use.
    connect(SkinName, &QLineEdit::editingFinished, this,
            [this] { SkinName->setText(SkinDraft::CleanSkinName(SkinName->text())); });

    folders_ = new QFileSystemModel(this);
    // Only folders and drives are listed, without the "." and ".." entries.
    folders_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QStringLiteral("/"));
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(folders_);
    // Every column after the name (size, type, date) is hidden.
    for (int column = 1; column < folders_->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->setHeaderHidden(true);
    Dir1->setMinimumHeight(120);
    // Each change of the current folder updates the path field.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { ChooseFolder(folders_->filePath(current)); });

    PathText = new QLineEdit(this);
    PathText->setObjectName(QStringLiteral("PathText"));
    PathText->setReadOnly(true);

    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setSelectionMode(QAbstractItemView::NoSelection);

    SAVEcmd = new QPushButton(QStringLiteral("Save"), this);
    SAVEcmd->setObjectName(QStringLiteral("SAVEcmd"));
    LOADcmd = new QPushButton(QStringLiteral("Load"), this);
    LOADcmd->setObjectName(QStringLiteral("LOADcmd"));
    ResetCMD = new QPushButton(QStringLiteral("RESET CARDS"), this);
    ResetCMD->setObjectName(QStringLiteral("ResetCMD"));
    connect(SAVEcmd, &QPushButton::clicked, this, &SkinMakerWindow::Save);
    connect(LOADcmd, &QPushButton::clicked, this, &SkinMakerWindow::Load);
    connect(ResetCMD, &QPushButton::clicked, this, &SkinMakerWindow::ResetCards);

    // Title strip.
    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch();
    top->addWidget(minimise);
    top->addWidget(close);

    auto* left = new QVBoxLayout;
    left->addWidget(Caption(QStringLiteral(" Card Types:"), this));
    left->addWidget(List1);

    auto* cards = new QVBoxLayout;
    cards->addWidget(Section);
    cards->addSpacing(6);
    cards->addLayout(previews);
    cards->addStretch();

    auto* upper = new QHBoxLayout;
    upper->addLayout(left);
    upper->addSpacing(12);
    upper->addLayout(cards, 1);

    auto* skin = new QVBoxLayout;
    skin->addWidget(Caption(QStringLiteral("Skin Name:"), this));
    skin->addWidget(SkinName);
    skin->addSpacing(4);
    skin->addWidget(Caption(QStringLiteral("Skinz Directory: "), this));
    skin->addWidget(Dir1, 1);
    skin->addWidget(PathText);

    auto* log = new QVBoxLayout;
    log->addWidget(Caption(QStringLiteral(" Log:"), this));
    log->addWidget(List2, 1);

    auto* lower = new QHBoxLayout;
    lower->addLayout(skin, 1);
    lower->addSpacing(12);
    lower->addLayout(log, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SAVEcmd);
    buttons->addWidget(LOADcmd);
    buttons->addWidget(ResetCMD);

    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(14, 8, 14, 14);
    whole->addLayout(top);
    whole->addSpacing(6);
    whole->addLayout(upper);
    whole->addSpacing(8);
    whole->addLayout(lower, 1);
    whole->addSpacing(4);
    whole->addLayout(buttons);

    // Connecting first means that selecting row 0 runs ShowSection for it.
    connect(List1, &QListWidget::currentRowChanged, this, &SkinMakerWindow::ShowSection);
    List1->setCurrentRow(0);

    const QModelIndex start = folders_->index(startFolder);
    Dir1->setCurrentIndex(start);
    // The path field is set straight from startFolder rather than waiting on the tree's selection.
    ChooseFolder(startFolder);
    // The model reads folders in the background: open the way down to the
    // start folder as the levels arrive.
    // Sorting comes after each level arrives and moves the rows again.
    const auto showCurrent = [this] {
        const QModelIndex current = Dir1->currentIndex();
        for (QModelIndex up = current.parent(); up.isValid(); up = up.parent())
            Dir1->expand(up);
        Dir1->scrollTo(current, QAbstractItemView::PositionAtCenter);
    };
    // Each arriving level and each re-sort runs showCurrent again, so the start folder stays open
    // and centred.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, showCurrent);
    connect(folders_, &QAbstractItemModel::layoutChanged, this, showCurrent);
    resize(700, 600);
}

void SkinMakerWindow::ShowSection(int section) {
    // -1, which the list reports when it has no current row, is ignored.
    if (section < 0 || section >= kSections) return;
    Section->setText(SkinDraft::SectionTexts()[section]);
    const QStringList captions = SkinDraft::SlotCaptions(section);
    for (int slot = 0; slot < kSlots; ++slot) {
        const bool used = SkinDraft::SlotUsed(section, slot);
        const QImage& picture = draft_.Picture(section, slot);
        Preview[slot]->setText(captions[slot]);
        Preview[slot]->setEnabled(used);
        Pic[slot]->setEnabled(used);
        Pic[slot]->setPixmap(QPixmap::fromImage(picture));
        // Unused slots take the 75 x 100 mark, so they keep the full size.
        Pic[slot]->setFixedSize(picture.size()); // the picture's own size
    }
}

void SkinMakerWindow::ShowLog(const Outcome& outcome) {
    List2->clear();
    List2->addItems(outcome.log);
    if (outcome.beep) QApplication::beep();
}

// section may be -1 or an unused slot, and SlotUsed turns both away before the dialog opens.
void SkinMakerWindow::ChoosePicture(int slot) {
    const int section = List1->currentRow();
    if (!SkinDraft::SlotUsed(section, slot)) return;
    const QString path = chooser_(this, pictureFolder_);
    if (path.isEmpty()) return;
    // The next dialog opens in this file's folder, even if the draft refuses the picture.
    pictureFolder_ = QFileInfo(path).path();
    ShowLog(draft_.ChoosePicture(section, slot, path));
    ShowSection(section);
}

void SkinMakerWindow::ChooseFolder(const QString& folder) {
    if (!folder.isEmpty()) PathText->setText(skinmaker::PathText(folder));
}

void SkinMakerWindow::Save() {
    const int section = List1->currentRow();
    // The cleaned name is written back before saving, so the field matches the folder that is
    // created.
    SkinName->setText(SkinDraft::CleanSkinName(SkinName->text()));
    // The controls stay disabled while the draft writes and are enabled again once it returns.
    for (QWidget* w : {static_cast<QWidget*>(List1), static_cast<QWidget*>(SAVEcmd),
                       static_cast<QWidget*>(LOADcmd), static_cast<QWidget*>(ResetCMD)})
        w->setEnabled(false);
    // The target folder is whatever the path field shows.
    const Outcome outcome = draft_.Save(PathText->text(), SkinName->text());
    for (QWidget* w : {static_cast<QWidget*>(List1), static_cast<QWidget*>(SAVEcmd),
                       static_cast<QWidget*>(LOADcmd), static_cast<QWidget*>(ResetCMD)})
        w->setEnabled(true);
    ShowLog(outcome);
    // Selects the section that was shown before the save again.
    List1->setCurrentRow(section);
}

void SkinMakerWindow::Load() {
    QMessageBox::information(this, windowTitle(),
                             QStringLiteral("Loading is not availiable at this version"));
}

void SkinMakerWindow::ResetCards() {
    draft_.Reset();
    List1->setCurrentRow(0);
    // setCurrentRow(0) emits nothing when row 0 is already current, so the section is redrawn
    // directly.
    ShowSection(0);
}

void SkinMakerWindow::mousePressEvent(QMouseEvent* event) {
    // A press on the background moves the window, as a title bar would.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SkinMakerWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(36, 52, 84));
    shade.setColorAt(1, QColor(16, 24, 42));
    p.fillRect(rect(), shade);
    // A faint white strip over the top 36 px marks the title area, and a 1 px outline frames the
    // window.
    p.fillRect(QRect(0, 0, width(), 36), QColor(255, 255, 255, 14));
    p.setPen(QColor(90, 110, 150));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace skinmaker
