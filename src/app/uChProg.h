#pragma once

#include "app/ChannelCard.h"
#include "app/RecentPlans.h"
#include "channels/ChannelPlan.h"
#include "radio/PortMap.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class ChannelGrid;
class ChannelMarks;
class LogPaneWriter;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QUrl;
class PlanHistory;
class PortChooser;
class PortsDialog;
class ReceiverLink;
class SerialPortLister;
class SeveralReceiversWindow;
struct FleetPort;
class TIniFile;
class TransferIndicator;
struct TransferView;

// The program's one window: the channel table and the log on two tabs, the COM port chooser
// with the Download and Upload buttons, a status line and the menus. Every command of the
// program is one of its slots.
class TQuorvelRadioFreqForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TQuorvelRadioFreqForm(QWidget *parent = nullptr);
    ~TQuorvelRadioFreqForm() override;

    void Stat(const QString &S);
    void Log(const QString &S);

    // The chooser's entry index + 1; 0 when no entry is chosen.
    int selectedPortNumber() const;

    ReceiverLink &link() const { return *m_link; }

    // Where the chooser and the Ports dialog learn which serial ports are present.
    void setSerialPortLister(std::shared_ptr<const SerialPortLister> lister);

    // Opens a plan file named from outside the window (the program's argument) as File > Open
    // opens the file chosen in its dialog.
    void openPlanFile(const QString &path);

    // The show sequence runs once, before the window is first displayed.
    void setVisible(bool visible) override;

    QString ChProgINIFilename;
    QString SettingsFN;

public Q_SLOTS:
    void Exit1Click();
    void Open1Click();
    void Save1Click();
    void ClearAll1Click();
    void InsertLine1Click();
    void USAStandard1Click();
    void Upload1Click();
    void Download1Click();
    void MoveUp1Click();
    void MoveDown1Click();
    void DeleteLine1Click();
    void Ports1Click();
    void Undo1Click();
    void Redo1Click();
    void SaveLog1Click();
    void ClearLog1Click();
    void Verify1Click();
    void Stop1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void SelectAll1Click();
    void ExportPdf1Click();
    void Print1Click();
    void SeveralReceivers1Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormConstrainedResize();

    void buildWidgets();
    void buildMenus();
    QAction *addCommand(QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                        void (TQuorvelRadioFreqForm::*command)(), const QString &name);
    void editChannels(const QString &name, const std::function<int(ChannelTexts &, int)> &edit);
    void buildClipboardCommands(QMenu *edit);
    // File > Open after its dialog; a dropped file, a recent plan and the program's argument
    // are opened the same way.
    void openFrequencyList(const QString &path);
    void acceptPlanFileDrops();
    void dropPlanFiles(const QList<QUrl> &urls);
    void buildRecentPlansMenu(QMenu *file);
    void fillRecentPlansMenu();
    void openRecentPlan(const QString &path);
    ChannelCard channelCard() const;
    // The cell editor when the copy and cut keys are for its own selected text.
    QLineEdit *editorWithSelectedText() const;
    void copySelectedChannels();
    TransferView transferView();
    void setTransferBusy(bool busy);
    QSize frameExtra() const;
    void setOuterWidth(int width);
    void setOuterHeight(int height);
    // Also reads [PORTS], once, at start: the Ports dialog hands on its changes.
    void readSettings();
    void refreshPortChooser();
    // Chooses a port found by Find Receivers in the chooser; a port no COM n opens yet is mapped
    // to the first free one first.
    void choosePort(const FleetPort &port);
    // The Verify and Stop commands, the progress shown in the status bar and the table's marks.
    void buildTransferCommands(QMenu *gps);
    void showTransferRunning(bool running);
    void showTransferIn(TransferView &view);
    void readTransferOptions(const TIniFile &ini);
    void writeTransferOptions(TIniFile &ini);

    ReceiverLink *m_link = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsFreq = nullptr;
    QWidget *tsLog = nullptr;
    QPlainTextEdit *LogMemo = nullptr;
    LogPaneWriter *m_logWriter = nullptr;
    QGroupBox *gbControl = nullptr;
    PortChooser *cbCOM = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Logo = nullptr;
    QPushButton *btDownload = nullptr;
    QPushButton *btUpload = nullptr;
    ChannelGrid *Grid = nullptr;
    PlanHistory *m_history = nullptr;
    QLabel *m_statusText = nullptr;
    QAction *Upload1 = nullptr;
    QAction *Download1 = nullptr;
    QString m_logFileName; // where File > Save Log saved last in this run
    QAction *Verify1 = nullptr;
    QAction *VerifyAfterUpload1 = nullptr;
    QAction *Stop1 = nullptr;
    TransferIndicator *m_transferIndicator = nullptr;
    ChannelMarks *m_channelMarks = nullptr;
    RecentPlans m_recentPlans;
    QMenu *m_recentPlansMenu = nullptr;
    QString m_planFile; // the plan file last opened or saved in this run

    std::shared_ptr<const SerialPortLister> m_portLister;
    PortMap m_portMap;
    QPointer<PortsDialog> m_portsDialog;
    SeveralReceiversWindow *m_severalReceivers = nullptr;

    QSize m_frameExtra {0, 0}; // the frame size the window's geometry was last fitted to
    bool m_shown = false;
    bool m_closed = false;
    bool m_closeRequested = false;
};
