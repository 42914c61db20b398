// Builds the window's widgets and menus in the designed layout; the commands and sequences that
// act on them are in uChProg.cpp.
#include "app/ChannelGrid.h"
#include "app/EditMenuKeys.h"
#include "app/LogPane.h"
#include "app/Logo.h"
#include "app/PlanHistory.h"
#include "app/PortChooser.h"
#include "app/uChProg.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Builds the log pane's font. Courier New is asked for by name; where it is not installed, the
// style hint and the fixed-pitch flag steer Qt to another monospaced family, so the columns of a
// hex dump still line up.
QFont fixedPitchFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // The size is in pixels, as for the form font, because the bar, its contents and the status
    // bar are laid out in pixels as well.
    font.setPixelSize(11);
    // Hex dumps and messages need no ligatures or kerning; without shaping each appended line
    // is laid out in about two thirds of the time.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}
} // namespace

// Creates the window's contents from top to bottom: the two tabs, the control bar and the status
// bar. It has to run before buildMenus, which binds Undo and Redo to m_history and, through
// buildTransferCommands, puts the channel marks on Grid; both objects are made here.
void TQuorvelRadioFreqForm::buildWidgets()
{
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPixelSize(11);
    // Widgets without a font of their own inherit this one from the window; LogMemo is given its
    // own further down.
    setFont(formFont);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages are created without a parent. addTab below hands them to the tab widget, which
    // then owns them together with what they hold.
    tsFreq = new QWidget;
    tsFreq->setObjectName(QStringLiteral("tsFreq"));
    Grid = new ChannelGrid(tsFreq);
    leaveMenuKeysToMenu(Grid);
    // The history works on the table, so Grid has to exist first. Commands that change the plan go
    // through it, as openFrequencyList does with record().
    m_history = new PlanHistory(Grid, this);
    auto *freqLayout = new QVBoxLayout(tsFreq);
    freqLayout->setContentsMargins(3, 3, 3, 3);
    freqLayout->addWidget(Grid);
    tsLog = new QWidget;
    tsLog->setObjectName(QStringLiteral("tsLog"));
    LogMemo = new QPlainTextEdit(tsLog);
    LogMemo->setObjectName(QStringLiteral("LogMemo"));
    LogMemo->setFont(fixedPitchFont());
    // A log line stays on one row however long it is, so the pane scrolls sideways. With both
    // scroll bars always on, the visible area does not change size when the first long line
    // arrives.
    LogMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    LogMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LogMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every append and trim would otherwise be kept for undo: memory would grow without end
    // and Ctrl+Z would bring trimmed lines back.
    LogMemo->setUndoRedoEnabled(false);
    m_logWriter = new LogPaneWriter(LogMemo);
    leaveMenuKeysToMenu(LogMemo);
    auto *logLayout = new QVBoxLayout(tsLog);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(LogMemo);
    PageControl1->addTab(tsFreq, QStringLiteral("Frequency"));
    PageControl1->addTab(tsLog, QStringLiteral("Log"));
    // The stretch of 1 gives the tabs the height the window gains; the control bar has none and
    // keeps its 45 pixels.
    layout->addWidget(PageControl1, 1);

    // The bar's contents keep fixed positions from its top-left corner.
    gbControl = new QGroupBox(central);
    gbControl->setObjectName(QStringLiteral("gbControl"));
    // No layout manages the bar's contents, so they cannot tell the outer layout how much room
    // they need and the height is set by hand. The lowest edge is the logo's at 3 + 36 = 39, which
    // fits into 45.
    gbControl->setFixedHeight(45);
    Logo = new QLabel(gbControl);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setPixmap(quorvelLogo());
    Logo->setGeometry(4, 3, 84, 36);
    Logo->setToolTip(QStringLiteral("Quorvel"));
    Label1 = new QLabel(QStringLiteral("COM Port"), gbControl);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The label is moved but not sized, so it takes the size of its text when shown. The chooser
    // starts at 158, which leaves 158 - 107 = 51 pixels for the caption; a longer one would run
    // under it.
    Label1->move(107, 16);
    cbCOM = new PortChooser(gbControl);
    cbCOM->setObjectName(QStringLiteral("cbCOM"));
    cbCOM->setGeometry(158, 11, 78, 22);
    // The entries are rewritten just before the list drops down, so an adapter plugged in while
    // the program runs shows up the next time it is opened. refreshPortChooser asks m_portLister,
    // which must be set by then.
    connect(cbCOM, &PortChooser::aboutToShowPopup, this,
            &TQuorvelRadioFreqForm::refreshPortChooser);
    btDownload = new QPushButton(QStringLiteral("Download from GPS"), gbControl);
    btDownload->setObjectName(QStringLiteral("btDownload"));
    btDownload->setGeometry(265, 10, 122, 25);
    btUpload = new QPushButton(QStringLiteral("Upload to GPS"), gbControl);
    btUpload->setObjectName(QStringLiteral("btUpload"));
    btUpload->setGeometry(395, 10, 122, 25);
    // The buttons run the same slots as the GPS menu's Download and Upload, so a change to either
    // command reaches both ways of starting it.
    connect(btDownload, &QPushButton::clicked, this, &TQuorvelRadioFreqForm::Download1Click);
    connect(btUpload, &QPushButton::clicked, this, &TQuorvelRadioFreqForm::Upload1Click);
    layout->addWidget(gbControl);
    setCentralWidget(central);

    m_statusText = new QLabel(statusBar());
    m_statusText->setObjectName(QStringLiteral("statusText"));
    m_statusText->setTextFormat(Qt::PlainText); // paths may hold '<' and '&'
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->setFixedHeight(19);
    // The message takes the width left over. The transfer indicator is added later as a permanent
    // widget and so sits to the right of it.
    statusBar()->addWidget(m_statusText, 1);
}

// Adds one menu item and connects it to a member function of the form. The menu owns the action;
// the returned pointer is for callers that change the item later, as Redo's shortcuts and Stop's
// enabled state are. An empty key sequence leaves the item without a shortcut.
QAction *TQuorvelRadioFreqForm::addCommand(QMenu *menu, const QString &caption,
                                           const QKeySequence &shortcut,
                                           void (TQuorvelRadioFreqForm::*command)(),
                                           const QString &name)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The shortcut works while this window is the active one, whichever of its widgets has the
    // focus.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, command);
    return action;
}

// Fills the menu bar. Items appear in the order of the calls, including those added by the helper
// methods, so moving a call moves its items. Call it once, after buildWidgets.
void TQuorvelRadioFreqForm::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    addCommand(file, QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
               &TQuorvelRadioFreqForm::Open1Click, QStringLiteral("Open1"));
    // Called here to place the submenu between Open and Save. It stays empty until it is opened,
    // when fillRecentPlansMenu lists the paths.
    buildRecentPlansMenu(file);
    addCommand(file, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
               &TQuorvelRadioFreqForm::Save1Click, QStringLiteral("Save1"));
    addCommand(file, QStringLiteral("Save &Log..."), QKeySequence(),
               &TQuorvelRadioFreqForm::SaveLog1Click, QStringLiteral("SaveLog1"));
    addCommand(file, QStringLiteral("&Export PDF..."), QKeySequence(),
               &TQuorvelRadioFreqForm::ExportPdf1Click, QStringLiteral("ExportPdf1"));
    addCommand(file, QStringLiteral("&Print..."), QKeySequence::Print,
               &TQuorvelRadioFreqForm::Print1Click, QStringLiteral("Print1"));
    // Alt+X here, and Alt+C and Alt+U in the Edit menu, must not meet a menu title's access key;
    // the titles take Alt+F, Alt+E and Alt+G.
    addCommand(file, QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X),
               &TQuorvelRadioFreqForm::Exit1Click, QStringLiteral("Exit1"));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    // Undo and Redo get no caption here; bindActions below hands both actions to the history.
    QAction *undo = addCommand(edit, QString(), QKeySequence(Qt::CTRL | Qt::Key_Z),
                               &TQuorvelRadioFreqForm::Undo1Click, QStringLiteral("Undo1"));
    QAction *redo = addCommand(edit, QString(), QKeySequence(), &TQuorvelRadioFreqForm::Redo1Click,
                               QStringLiteral("Redo1"));
    // addCommand takes a single shortcut, so Redo's two are set afterwards. The first, Ctrl+Y, is
    // the one the menu shows.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_history->bindActions(undo, redo);
    edit->addSeparator();
    buildClipboardCommands(edit);
    edit->addSeparator();
    addCommand(edit, QStringLiteral("Move &Up"), QKeySequence(Qt::Key_F2),
               &TQuorvelRadioFreqForm::MoveUp1Click, QStringLiteral("MoveUp1"));
    addCommand(edit, QStringLiteral("Move &Down"), QKeySequence(Qt::Key_F3),
               &TQuorvelRadioFreqForm::MoveDown1Click, QStringLiteral("MoveDown1"));
    addCommand(edit, QStringLiteral("&Clear All"), QKeySequence(Qt::ALT | Qt::Key_C),
               &TQuorvelRadioFreqForm::ClearAll1Click, QStringLiteral("ClearAll1"));
    addCommand(edit, QStringLiteral("&Insert Line"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
               &TQuorvelRadioFreqForm::InsertLine1Click, QStringLiteral("InsertLine1"));
    addCommand(edit, QStringLiteral("D&elete Line"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
               &TQuorvelRadioFreqForm::DeleteLine1Click, QStringLiteral("DeleteLine1"));
    addCommand(edit, QStringLiteral("&USA Standard"), QKeySequence(Qt::ALT | Qt::Key_U),
               &TQuorvelRadioFreqForm::USAStandard1Click, QStringLiteral("USAStandard1"));
    edit->addSeparator();
    addCommand(edit, QStringLiteral("Clear &Log"), QKeySequence(),
               &TQuorvelRadioFreqForm::ClearLog1Click, QStringLiteral("ClearLog1"));

    QMenu *gps = menuBar()->addMenu(QStringLiteral("&GPS"));
    gps->setObjectName(QStringLiteral("GPS1"));
    Upload1 = addCommand(gps, QStringLiteral("&Upload"), QKeySequence(Qt::CTRL | Qt::Key_U),
                         &TQuorvelRadioFreqForm::Upload1Click, QStringLiteral("Upload1"));
    Download1 = addCommand(gps, QStringLiteral("&Download"), QKeySequence(Qt::CTRL | Qt::Key_D),
                           &TQuorvelRadioFreqForm::Download1Click, QStringLiteral("Download1"));
    // Ctrl+P prints, as everywhere else.
    addCommand(gps, QStringLiteral("&Ports..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
               &TQuorvelRadioFreqForm::Ports1Click, QStringLiteral("Ports1"));
    // Adds Verify, Verify after Upload and Stop at this place in the menu. It also connects to
    // m_link, so the receiver link has to exist before the menus are built.
    buildTransferCommands(gps);
    addCommand(gps, QStringLiteral("Program Several &Receivers..."),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
               &TQuorvelRadioFreqForm::SeveralReceivers1Click, QStringLiteral("SeveralReceivers1"));
}
