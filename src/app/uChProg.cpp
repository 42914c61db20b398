#include "uChProg.h"

#include "app/ChannelGrid.h"
#include "app/CommandGuard.h"
#include "app/EditMenuKeys.h"
#include "app/FrequencyListDialogs.h"
#include "app/LogPane.h"
#include "app/Logo.h"
#include "channels/FrequencyListFile.h"
#include "radio/ReceiverLink.h"
#include "radio/TransferCommands.h"
#include "support/IniFile.h"
#include "support/Version.h"
#include "support/uGenericLogger.h"
#include "support/uKnownFolders.h"
#include "support/uMonitors.h"
#include "support/uUtility.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int PortCount = 64;
constexpr int MinimumOuterWidth = 535;
constexpr int MinimumOuterHeight = 435;

const QString FormSection = QStringLiteral("FORM");
const QString OptionsSection = QStringLiteral("OPTIONS");

QFont fixedPitchFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    return font;
}
} // namespace

TQuorvelRadioFreqForm::TQuorvelRadioFreqForm(QWidget *parent)
    : QMainWindow(parent)
    , m_link(new ReceiverLink(this))
{
    setObjectName(QStringLiteral("QuorvelRadioFreqForm"));
    buildWidgets();
    buildMenus();
    m_link->setDirectLog([this](const QString &text) { Log(text); });
    connect(m_link, &ReceiverLink::busyChanged, this, &TQuorvelRadioFreqForm::setTransferBusy);
    FormConstrainedResize();
    // The designed client area with its frame and menu bar is exactly the minimum outer size.
    resize(minimumSize());
    FormCreate();
}

TQuorvelRadioFreqForm::~TQuorvelRadioFreqForm()
{
    // The logger outlives the window; it must not call into a destroyed one.
    SetMessageHandler({});
    SetErrorHandler({});
}

void TQuorvelRadioFreqForm::buildWidgets()
{
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPixelSize(11);
    setFont(formFont);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsFreq = new QWidget;
    tsFreq->setObjectName(QStringLiteral("tsFreq"));
    Grid = new ChannelGrid(tsFreq);
    auto *freqLayout = new QVBoxLayout(tsFreq);
    freqLayout->setContentsMargins(3, 3, 3, 3);
    freqLayout->addWidget(Grid);
    tsLog = new QWidget;
    tsLog->setObjectName(QStringLiteral("tsLog"));
    LogMemo = new QPlainTextEdit(tsLog);
    LogMemo->setObjectName(QStringLiteral("LogMemo"));
    LogMemo->setFont(fixedPitchFont());
    LogMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    LogMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LogMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LeaveEditMenuKeysToMenu(LogMemo);
    auto *logLayout = new QVBoxLayout(tsLog);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(LogMemo);
    PageControl1->addTab(tsFreq, QStringLiteral("Frequency"));
    PageControl1->addTab(tsLog, QStringLiteral("Log"));
    layout->addWidget(PageControl1, 1);

    // The bar's contents keep fixed positions from its top-left corner.
    gbControl = new QGroupBox(central);
    gbControl->setObjectName(QStringLiteral("gbControl"));
    gbControl->setFixedHeight(45);
    Logo = new QLabel(gbControl);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setPixmap(QuorvelLogo());
    Logo->setGeometry(4, 3, 84, 36);
    Logo->setToolTip(QStringLiteral("Quorvel"));
    Label1 = new QLabel(QStringLiteral("COM Port"), gbControl);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(107, 16);
    cbCOM = new QComboBox(gbControl);
    cbCOM->setObjectName(QStringLiteral("cbCOM"));
    cbCOM->setGeometry(158, 11, 78, 22);
    btDownload = new QPushButton(QStringLiteral("Download from GPS"), gbControl);
    btDownload->setObjectName(QStringLiteral("btDownload"));
    btDownload->setGeometry(265, 10, 122, 25);
    btUpload = new QPushButton(QStringLiteral("Upload to GPS"), gbControl);
    btUpload->setObjectName(QStringLiteral("btUpload"));
    btUpload->setGeometry(395, 10, 122, 25);
    connect(btDownload, &QPushButton::clicked, this, &TQuorvelRadioFreqForm::Download1Click);
    connect(btUpload, &QPushButton::clicked, this, &TQuorvelRadioFreqForm::Upload1Click);
    layout->addWidget(gbControl);
    setCentralWidget(central);

    StatusText = new QLabel(statusBar());
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusText->setTextFormat(Qt::PlainText); // paths may hold '<' and '&'
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->setFixedHeight(19);
    statusBar()->addWidget(StatusText, 1);
}

QAction *TQuorvelRadioFreqForm::addCommand(QMenu *menu, const QString &caption,
                                           const QKeySequence &shortcut,
                                           void (TQuorvelRadioFreqForm::*command)(),
                                           const QString &name)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, command);
    return action;
}

void TQuorvelRadioFreqForm::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    addCommand(file, QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
               &TQuorvelRadioFreqForm::Open1Click, QStringLiteral("Open1"));
    addCommand(file, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
               &TQuorvelRadioFreqForm::Save1Click, QStringLiteral("Save1"));
    addCommand(file, QStringLiteral("E&xit"), QKeySequence(Qt::ALT | Qt::Key_X),
               &TQuorvelRadioFreqForm::Exit1Click, QStringLiteral("Exit1"));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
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

    QMenu *gps = menuBar()->addMenu(QStringLiteral("&GPS"));
    gps->setObjectName(QStringLiteral("GPS1"));
    Upload1 = addCommand(gps, QStringLiteral("&Upload"), QKeySequence(Qt::CTRL | Qt::Key_U),
                         &TQuorvelRadioFreqForm::Upload1Click, QStringLiteral("Upload1"));
    Download1 = addCommand(gps, QStringLiteral("&Download"), QKeySequence(Qt::CTRL | Qt::Key_D),
                           &TQuorvelRadioFreqForm::Download1Click, QStringLiteral("Download1"));
}

void TQuorvelRadioFreqForm::Stat(const QString &S)
{
    StatusText->setText(S);
}

void TQuorvelRadioFreqForm::Log(const QString &S)
{
    AppendToLogPane(*LogMemo, S);
}

int TQuorvelRadioFreqForm::SelectedPortNumber() const
{
    return cbCOM->currentIndex() + 1;
}

void TQuorvelRadioFreqForm::setVisible(bool visible)
{
    if (visible && !m_shown) {
        m_shown = true;
        RunCommand(this, [this] { FormShow(); });
    }
    QMainWindow::setVisible(visible);
}

void TQuorvelRadioFreqForm::FormCreate()
{
    setWindowTitle(QStringLiteral("Quorvel+ GPS Radio Frequency Programmer (") + GetVersionString()
                   + QLatin1Char(')'));
}

void TQuorvelRadioFreqForm::FormShow()
{
    Stat(QStringLiteral("Initializing..."));
    SetMessageHandler([this](const QString &text) { Log(text); });
    // Errors (a port that does not open, and why) belong in front of the user too.
    SetErrorHandler([this](const QString &text) { Log(text); });
    cbCOM->clear();
    for (int port = 1; port <= PortCount; ++port)
        cbCOM->addItem(QStringLiteral("COM %1").arg(port));
    cbCOM->setCurrentIndex(-1);

    ChProgINIFilename = GetAppDataFolder() + QStringLiteral("QuorvelRadioFreq") + QDir::separator()
        + QStringLiteral("Settings.ini");
    m_link->setSettingsFile(ChProgINIFilename);
    LogMessage(QStringLiteral("Reading configuration from ") + ChProgINIFilename);
    EnsureFilePath(ChProgINIFilename);
    readSettings();
    Grid->LabelCells();
    KeepFormOnScreen(*this);
    Stat(QStringLiteral("FCC Warning"));
    QMessageBox warning(QMessageBox::Information, QStringLiteral("Information"),
                        QStringLiteral("WARNING! If the GPS receiver you are programming includes "
                                       "a transmitter, you must only program frequencies that the "
                                       "user has legal authorization to broadcast on."),
                        QMessageBox::Ok, this);
    warning.setObjectName(QStringLiteral("FccWarning"));
    warning.exec();
    Stat(QStringLiteral("Ready..."));
}

void TQuorvelRadioFreqForm::readSettings()
{
    // Each value is applied before the next one is read, as the defaults depend on the window.
    const TIniFile ini(ChProgINIFilename);
    // A folder or a FIFO at the settings path gives every default; say why.
    if (const QString problem = ini.problem(); !problem.isEmpty())
        LogError(problem);
    const int left = ini.ReadInteger(FormSection, QStringLiteral("Left"), x());
    if (left != x())
        move(left, y());
    const int top = ini.ReadInteger(FormSection, QStringLiteral("Top"), y());
    if (top != y())
        move(x(), top);
    const QSize outer = frameGeometry().size();
    setOuterWidth(ini.ReadInteger(FormSection, QStringLiteral("Width"), outer.width()));
    setOuterHeight(ini.ReadInteger(FormSection, QStringLiteral("Height"), outer.height()));
    const int port = ini.ReadInteger(OptionsSection, QStringLiteral("COMPort"), 1);
    cbCOM->setCurrentIndex(IntBetween(port, 1, PortCount) ? port - 1 : -1);
    SettingsFN = ini.ReadString(OptionsSection, QStringLiteral("SettingsFN"),
                                GetMyDocumentsFolder() + QStringLiteral("QuorvelRadioFreq.frq"));
}

void TQuorvelRadioFreqForm::FormClose()
{
    TIniFile ini(ChProgINIFilename);
    const QRect outer = frameGeometry();
    ini.WriteInteger(FormSection, QStringLiteral("Left"), outer.x());
    ini.WriteInteger(FormSection, QStringLiteral("Top"), outer.y());
    ini.WriteInteger(FormSection, QStringLiteral("Width"), outer.width());
    ini.WriteInteger(FormSection, QStringLiteral("Height"), outer.height());
    ini.WriteInteger(OptionsSection, QStringLiteral("COMPort"), SelectedPortNumber());
    ini.WriteString(OptionsSection, QStringLiteral("SettingsFN"), SettingsFN);
}

QSize TQuorvelRadioFreqForm::frameExtra() const
{
    return frameGeometry().size() - geometry().size();
}

void TQuorvelRadioFreqForm::setOuterWidth(int width)
{
    resize(width - frameExtra().width(), height());
}

void TQuorvelRadioFreqForm::setOuterHeight(int height)
{
    resize(width(), height - frameExtra().height());
}

void TQuorvelRadioFreqForm::FormConstrainedResize()
{
    // The limits are for the outer size; Qt's minimum applies to the inner one.
    const QSize extra = frameExtra();
    setMinimumSize(MinimumOuterWidth - extra.width(), MinimumOuterHeight - extra.height());
    if (extra == m_frameExtra)
        return;
    // Many systems add the frame only when the window is first displayed: the outer size
    // (stored, or the designed one) must still be the outer size then.
    resize(size() - (extra - m_frameExtra));
    m_frameExtra = extra;
}

void TQuorvelRadioFreqForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormConstrainedResize();
    Grid->showEditor();
}

void TQuorvelRadioFreqForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The frame is known only once the window manager has placed the window.
    FormConstrainedResize();
}

void TQuorvelRadioFreqForm::closeEvent(QCloseEvent *event)
{
    if (m_link->isBusy()) {
        // End the transfer first; the window closes once the command has returned.
        m_closeRequested = true;
        m_link->abort();
        event->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        RunCommand(this, [this] { FormClose(); });
    }
    event->accept();
}

void TQuorvelRadioFreqForm::Exit1Click()
{
    close();
}

void TQuorvelRadioFreqForm::Open1Click()
{
    RunCommand(this, [this] {
        const QString path = AskFrequencyListToOpen(this, SettingsFN);
        if (path.isEmpty())
            return;
        SettingsFN = path;
        Stat(QStringLiteral("Read frequencies from ") + path);
        ChannelTexts texts = Grid->texts();
        // Channels read before a bad line keep their new texts, so the table is updated
        // whether or not the whole file could be read.
        try {
            LoadFrequencyListFile(path, texts);
        } catch (...) {
            Grid->setTexts(texts);
            throw;
        }
        Grid->setTexts(texts);
        Stat(QStringLiteral("Frequencies read from file ") + path);
    });
}

void TQuorvelRadioFreqForm::Save1Click()
{
    RunCommand(this, [this] {
        const QString path = AskFrequencyListToSave(this, SettingsFN);
        if (path.isEmpty())
            return;
        SettingsFN = path;
        Grid->commitEditor();
        SaveFrequencyListFile(path, Grid->texts());
        Grid->showEditor();
        Stat(QStringLiteral("Frequency list saved to ") + path);
    });
}

void TQuorvelRadioFreqForm::editChannels(const std::function<int(ChannelTexts &, int)> &edit)
{
    Grid->commitEditor();
    ChannelTexts texts = Grid->texts();
    const int current = edit(texts, Grid->currentChannel());
    Grid->setTexts(texts);
    // Only a move takes the current row along; otherwise a selected range stays as it is.
    if (current != Grid->currentChannel())
        Grid->setCurrentChannel(current);
}

void TQuorvelRadioFreqForm::ClearAll1Click()
{
    editChannels([](ChannelTexts &texts, int current) {
        ClearAll(texts);
        return current;
    });
}

void TQuorvelRadioFreqForm::InsertLine1Click()
{
    editChannels([](ChannelTexts &texts, int current) {
        InsertLine(texts, current);
        return current;
    });
}

void TQuorvelRadioFreqForm::DeleteLine1Click()
{
    editChannels([](ChannelTexts &texts, int current) {
        DeleteLine(texts, current);
        return current;
    });
}

void TQuorvelRadioFreqForm::MoveUp1Click()
{
    editChannels([](ChannelTexts &texts, int current) { return MoveUp(texts, current); });
}

void TQuorvelRadioFreqForm::MoveDown1Click()
{
    editChannels([](ChannelTexts &texts, int current) { return MoveDown(texts, current); });
}

void TQuorvelRadioFreqForm::USAStandard1Click()
{
    editChannels([](ChannelTexts &texts, int current) {
        FillUsaStandard(texts);
        return current;
    });
}

TransferView TQuorvelRadioFreqForm::transferView()
{
    TransferView view;
    view.channelText = [this](int channel) { return Grid->channelText(channel); };
    view.setChannelText = [this](int channel, const QString &text) {
        Grid->commitEditor();
        Grid->setChannelText(channel, text);
    };
    view.stat = [this](const QString &text) { Stat(text); };
    return view;
}

void TQuorvelRadioFreqForm::Download1Click()
{
    RunCommand(this, [this] { RunDownload(*m_link, SelectedPortNumber(), transferView()); });
    Grid->showEditor();
}

void TQuorvelRadioFreqForm::Upload1Click()
{
    RunCommand(this, [this] { RunUpload(*m_link, SelectedPortNumber(), transferView()); });
}

void TQuorvelRadioFreqForm::setTransferBusy(bool busy)
{
    btDownload->setEnabled(!busy);
    btUpload->setEnabled(!busy);
    Download1->setEnabled(!busy);
    Upload1->setEnabled(!busy);
    if (!busy && m_closeRequested)
        QTimer::singleShot(0, this, &QWidget::close);
}
