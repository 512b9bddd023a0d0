/*
 * Builds a frameless window with its own title bar, a line edit, four command buttons in a 2 by 2
 * grid and a fixed four-line label, all driven by a RegistrationTool held by reference. The
 * constructor runs tool_.Load() and then ShowState(), so the first thing shown is the tool's own
 * state. Register, Unregister and the information button call the tool and hand its result to
 * Started, which redraws the state and warns only when nothing could be started. The window's size
 * is fixed and it is centred on the primary screen; a left press on the background drags it,
 * through the window system where possible and otherwise through dragging_ and dragOffset_.
 */
#include "tools/ctlsetup/ui/RegistrationWindow.h"

#include "tools/ctlsetup/RegistrationTool.h"
#include "tools/ctlsetup/ui/WindowButton.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace ctlsetup {

namespace {

constexpr char kTitle[] = "ZOLU v2 - Register Winsock.ocx";
constexpr int kWidth = 470;

QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(30);
    return button;
}

} // namespace

RegistrationWindow::RegistrationWindow(RegistrationTool& tool, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), tool_(tool) {
    setObjectName(QStringLiteral("RegistrationWindow"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setAutoFillBackground(true);

    auto* titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("TitleBar"));
    titleBar->setAutoFillBackground(true);
    QPalette titlePalette = titleBar->palette();
    // darker(108) divides the brightness by 1.08, so the title strip is a shade darker than the
    // window.
    titlePalette.setColor(QPalette::Window, palette().color(QPalette::Window).darker(108));
    titleBar->setPalette(titlePalette);
    auto* caption = new QLabel(QString::fromLatin1(kTitle), titleBar);
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    caption->setFont(captionFont);
    auto* minimise = new WindowButton(WindowButton::Kind::Minimise, titleBar);
    minimise->setObjectName(QStringLiteral("MinimiseCMD"));
    auto* close = new WindowButton(WindowButton::Kind::Close, titleBar);
    close->setObjectName(QStringLiteral("CloseCMD"));
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(10, 2, 2, 2);
    titleLayout->setSpacing(0);
    titleLayout->addWidget(caption);
    titleLayout->addStretch();
    titleLayout->addWidget(minimise);
    titleLayout->addWidget(close);

    // This text is replaced by ShowState once the tool has loaded.
    Text1 = new QLineEdit(QString::fromLatin1(kNotAvailable), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumHeight(26);
    RegCMD = MakeButton("RegCMD", "Register Winsock", this);
    UnRegCMD = MakeButton("UnRegCMD", "Unregister Winsock", this);
    RegInfo = MakeButton("RegInfo", "regsvr32 Information", this);
    DownloadCMD = MakeButton("DownloadCMD", "Download regsrv32a.exe", this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameShape(QFrame::Panel);
    Label1->setFrameShadow(QFrame::Sunken);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setMargin(6);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Four text lines plus the margin on both sides and 4 px for the sunken frame; with a 16 px
    // line spacing and the 6 px margin that is 64 + 12 + 4 = 80 px.
    Label1->setFixedHeight(4 * Label1->fontMetrics().lineSpacing() + 2 * Label1->margin() + 4);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(8);
    buttons->addWidget(RegCMD, 0, 0);
    buttons->addWidget(UnRegCMD, 0, 1);
    buttons->addWidget(RegInfo, 1, 0);
    buttons->addWidget(DownloadCMD, 1, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 12, 14, 14);
    body->setSpacing(10);
    body->addWidget(Text1);
    body->addLayout(buttons);
    body->addWidget(Label1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(1, 1, 1, 1);
    root->setSpacing(0);
    root->addWidget(titleBar);
    root->addLayout(body);

    connect(close, &QAbstractButton::clicked, this, &QWidget::close);
    connect(minimise, &QAbstractButton::clicked, this, &QWidget::showMinimized);
    // The lambdas capture this, and giving this as the context ends the connections when the
    // window is destroyed.
    connect(RegCMD, &QPushButton::clicked, this, [this] { Started(tool_.Register()); });
    connect(UnRegCMD, &QPushButton::clicked, this, [this] { Started(tool_.Unregister()); });
    connect(RegInfo, &QPushButton::clicked, this, [this] { Started(tool_.ShowRegsvrInfo()); });
    // Download bypasses Started, so it neither redraws the state nor warns.
    connect(DownloadCMD, &QPushButton::clicked, this, [this] { tool_.OpenDownloadPage(); });

    // Load must run before ShowState, or the widgets would show state the tool has not worked out
    // yet.
    tool_.Load();
    ShowState();

    // The width is fixed at kWidth and the height comes from the finished layout; centring comes
    // after, because it uses this size.
    setFixedSize(kWidth, sizeHint().height());
    CentreOnScreen();
}

// Copies everything from the tool: the three commands share CommandsEnabled, while download has
// its own flag.
void RegistrationWindow::ShowState() {
    Text1->setText(tool_.Text1());
    if (tool_.Text1Selected()) {
        Text1->selectAll();
        Text1->setFocus();
    }
    Label1->setText(tool_.Label1());
    RegCMD->setEnabled(tool_.CommandsEnabled());
    UnRegCMD->setEnabled(tool_.CommandsEnabled());
    RegInfo->setEnabled(tool_.CommandsEnabled());
    DownloadCMD->setEnabled(tool_.DownloadEnabled());
}

// What the started program does is its own business; only a program that could not be started
// at all is worth a word, since nothing else would ever show it.
void RegistrationWindow::Started(bool started) {
    // The state is redrawn before the modal warning, so the window behind it is already current.
    ShowState();
    if (started) return;
    QMessageBox::warning(
        this, QStringLiteral("ZOLU"),
        tr("Could not start %1.").arg(tool_.SystemFolder() + QLatin1String(kRegistrationProgram)));
}

void RegistrationWindow::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the window stays wherever the system placed it.
    if (!screen) return;
    // Puts the window's centre on the centre of the usable screen area: a 470 x 300 window has its
    // rect centre at (234, 149), so on an area centred at (960, 520) it moves to (726, 371).
    move(screen->availableGeometry().center() - rect().center());
}

void RegistrationWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // Shrinking by one pixel keeps the 1 px outline inside the widget, standing in for the missing
    // system frame.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// A press on the background moves the window: handed to the window system where it can,
// followed by hand otherwise.
void RegistrationWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    event->accept();
    // When the system takes over the move, dragging_ stays false and mouseMoveEvent passes
    // everything on.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    // The cursor's offset from the frame's corner: a frame at (100, 100) pressed at (150, 110)
    // gives (50, 10), so a cursor at (300, 200) moves the frame to (250, 190).
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void RegistrationWindow::mouseMoveEvent(QMouseEvent* event) {
    // Checking that the left button is still held stops a drag whose release was never seen.
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - dragOffset_);
}

void RegistrationWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace ctlsetup
