#include "uChProg.h"

#include "app/ChannelGrid.h"
#include "app/CommandGuard.h"
#include "app/FileDialogs.h"
#include "app/LogPane.h"
#include "app/PlanHistory.h"
#include "app/PlanPath.h"
#include "app/PortChooser.h"
#include "app/StartupWarning.h"
#include "channels/FrequencyListFile.h"
#include "radio/PortSettings.h"
#include "radio/ReceiverLink.h"
#include "radio/SerialPortList.h"
#include "radio/TransferCommands.h"
#include "support/IniFile.h"
#include "support/SettingsLocation.h"
#include "support/Version.h"
#include "support/uGenericLogger.h"
#include "support/uKnownFolders.h"
#include "support/uMonitors.h"
#include "support/uUtility.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <limits>

namespace {
constexpr int MinimumOuterWidth = 535;
constexpr int MinimumOuterHeight = 435;
// Stands for a position the settings file does not hold; no screen reaches it.
constexpr int NotStored = std::numeric_limits<int>::min();

const QString FormSection = QStringLiteral("FORM");
const QString OptionsSection = QStringLiteral("OPTIONS");
} // namespace

TQuorvelRadioFreqForm::TQuorvelRadioFreqForm(QWidget *parent)
    : QMainWindow(parent)
    , m_link(new ReceiverLink(this))
{
    setObjectName(QStringLiteral("QuorvelRadioFreqForm"));
    buildWidgets();
    buildMenus();
    acceptPlanFileDrops();
    m_link->setDirectLog([this](const QString &text) { Log(text); });
    // Closing the window stops the transfer for good: not even a Verify after Upload follows.
    m_link->setStopCheck([this] { return m_closeRequested; });
    m_link->setDeviceResolver([this](int comNumber) { return m_portMap.deviceFor(comNumber); });
    setSerialPortLister(std::make_shared<SystemSerialPorts>());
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
    setErrorHandler({});
}

void TQuorvelRadioFreqForm::Stat(const QString &S)
{
    m_statusText->setText(S);
}

void TQuorvelRadioFreqForm::Log(const QString &S)
{
    m_logWriter->append(S);
}

int TQuorvelRadioFreqForm::selectedPortNumber() const
{
    return cbCOM->currentIndex() + 1;
}

void TQuorvelRadioFreqForm::setVisible(bool visible)
{
    if (visible && !m_shown) {
        m_shown = true;
        runCommand(this, [this] { FormShow(); });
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
    setErrorHandler([this](const QString &text) { Log(text); });
    cbCOM->clear();
    for (int port = 1; port <= ComPortCount; ++port)
        cbCOM->addItem(QStringLiteral("COM %1").arg(port));
    cbCOM->setCurrentIndex(-1);

    ChProgINIFilename = settingsFilePath();
    LogMessage(QStringLiteral("Reading configuration from ") + ChProgINIFilename);
    EnsureFilePath(ChProgINIFilename);
    readSettings();
    Grid->labelCells();
    KeepFormOnScreen(*this);
    Stat(QStringLiteral("FCC Warning"));
    showStartupWarning(this);
    Stat(QStringLiteral("Ready..."));
}

void TQuorvelRadioFreqForm::readSettings()
{
    // Each value is applied before the next one is read, as the defaults depend on the window.
    const TIniFile ini(ChProgINIFilename);
    // A folder or a FIFO at the settings path gives every default; say why.
    if (const QString problem = ini.problem(); !problem.isEmpty())
        LogError(problem);
    // A missing position keeps the current one, left to the window manager. A stored one is
    // applied even when it equals the current one (0,0 before the first show): only a position
    // that was set keeps the window manager from placing the window elsewhere.
    const int left = ini.ReadInteger(FormSection, QStringLiteral("Left"), NotStored);
    if (left != NotStored)
        move(left, y());
    const int top = ini.ReadInteger(FormSection, QStringLiteral("Top"), NotStored);
    if (top != NotStored)
        move(x(), top);
    const QSize outer = frameGeometry().size();
    setOuterWidth(ini.ReadInteger(FormSection, QStringLiteral("Width"), outer.width()));
    setOuterHeight(ini.ReadInteger(FormSection, QStringLiteral("Height"), outer.height()));
    const int port = ini.ReadInteger(OptionsSection, QStringLiteral("COMPort"), 1);
    cbCOM->setCurrentIndex(IntBetween(port, 1, ComPortCount) ? port - 1 : -1);
    SettingsFN = ini.ReadString(OptionsSection, QStringLiteral("SettingsFN"),
                                GetMyDocumentsFolder() + QStringLiteral("QuorvelRadioFreq.frq"));
    readTransferOptions(ini);
    // The port map and the recent plans from the same reading, so a large file is parsed once.
    const IniText contents = ini.contents();
    m_portMap = readPortMap(contents);
    m_recentPlans.read(contents);
}

void TQuorvelRadioFreqForm::FormClose()
{
    TIniFile ini(ChProgINIFilename);
    const QRect outer = frameGeometry();
    ini.WriteInteger(FormSection, QStringLiteral("Left"), outer.x());
    ini.WriteInteger(FormSection, QStringLiteral("Top"), outer.y());
    ini.WriteInteger(FormSection, QStringLiteral("Width"), outer.width());
    ini.WriteInteger(FormSection, QStringLiteral("Height"), outer.height());
    ini.WriteInteger(OptionsSection, QStringLiteral("COMPort"), selectedPortNumber());
    ini.WriteString(OptionsSection, QStringLiteral("SettingsFN"), SettingsFN);
    writeTransferOptions(ini);
    m_recentPlans.write(ini);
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
        runCommand(this, [this] { FormClose(); });
    }
    event->accept();
}

void TQuorvelRadioFreqForm::Exit1Click()
{
    close();
}

void TQuorvelRadioFreqForm::Open1Click()
{
    runCommand(this, [this] {
        const QString path = askFrequencyListToOpen(this, SettingsFN);
        if (!path.isEmpty())
            openFrequencyList(path);
    });
}

void TQuorvelRadioFreqForm::Save1Click()
{
    runCommand(this, [this] {
        const QString path = askFrequencyListToSave(this, SettingsFN);
        if (path.isEmpty())
            return;
        requireStorablePlanPath(path);
        SettingsFN = path;
        Grid->commitEditor();
        saveFrequencyListFile(path, Grid->texts());
        m_planFile = path;
        m_recentPlans.add(path);
        Grid->showEditor();
        Stat(QStringLiteral("Frequency list saved to ") + path);
    });
}

void TQuorvelRadioFreqForm::editChannels(const QString &name,
                                         const std::function<int(ChannelTexts &, int)> &edit)
{
    m_history->record(name, [this, &edit] {
        ChannelTexts texts = Grid->texts();
        const int current = edit(texts, Grid->currentChannel());
        Grid->setTexts(texts);
        // Only a move takes the current row along; otherwise a selected range stays as it is.
        if (current != Grid->currentChannel())
            Grid->setCurrentChannel(current);
    });
}

void TQuorvelRadioFreqForm::ClearAll1Click()
{
    editChannels(QStringLiteral("Clear All"), [](ChannelTexts &texts, int current) {
        clearAll(texts);
        return current;
    });
}

void TQuorvelRadioFreqForm::InsertLine1Click()
{
    editChannels(QStringLiteral("Insert Line"), [](ChannelTexts &texts, int current) {
        insertLine(texts, current);
        return current;
    });
}

void TQuorvelRadioFreqForm::DeleteLine1Click()
{
    editChannels(QStringLiteral("Delete Line"), [](ChannelTexts &texts, int current) {
        deleteLine(texts, current);
        return current;
    });
}

void TQuorvelRadioFreqForm::MoveUp1Click()
{
    editChannels(QStringLiteral("Move Up"),
                 [](ChannelTexts &texts, int current) { return moveUp(texts, current); });
}

void TQuorvelRadioFreqForm::MoveDown1Click()
{
    editChannels(QStringLiteral("Move Down"),
                 [](ChannelTexts &texts, int current) { return moveDown(texts, current); });
}

void TQuorvelRadioFreqForm::USAStandard1Click()
{
    editChannels(QStringLiteral("USA Standard"), [](ChannelTexts &texts, int current) {
        fillUsaStandard(texts);
        return current;
    });
}

void TQuorvelRadioFreqForm::Undo1Click()
{
    m_history->undo();
}

void TQuorvelRadioFreqForm::Redo1Click()
{
    m_history->redo();
}

void TQuorvelRadioFreqForm::SaveLog1Click()
{
    runCommand(this, [this] {
        if (m_logFileName.isEmpty())
            m_logFileName = GetMyDocumentsFolder() + QStringLiteral("QuorvelRadioFreq.log");
        const QString path = askLogFileToSave(this, m_logFileName);
        if (path.isEmpty())
            return;
        m_logFileName = path;
        m_logWriter->flush();
        saveLogPane(*LogMemo, path);
        Stat(QStringLiteral("Log saved to ") + path);
    });
}

void TQuorvelRadioFreqForm::ClearLog1Click()
{
    m_logWriter->clear();
}

TransferView TQuorvelRadioFreqForm::transferView()
{
    TransferView view;
    view.stat = [this](const QString &text) { Stat(text); };
    showTransferIn(view);
    return view;
}

void TQuorvelRadioFreqForm::Download1Click()
{
    runCommand(this, [this] {
        PlanHistory::Step download(*m_history, QStringLiteral("Download"));
        TransferView view = transferView();
        // No commit of the open editor per cell: closing it hands the focus back to the table,
        // which opens a new one each time. An open editor takes the new text of its cell itself.
        view.setChannelText = [this, &download](int channel, const QString &text) {
            download.begin();
            Grid->setChannelText(channel, text);
        };
        runDownload(*m_link, selectedPortNumber(), view);
    });
    Grid->showEditor();
}

void TQuorvelRadioFreqForm::Upload1Click()
{
    runCommand(this, [this] {
        runUpload(*m_link, selectedPortNumber(), UploadPlan(Grid->texts()), transferView(),
                  VerifyAfterUpload1->isChecked());
    });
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
