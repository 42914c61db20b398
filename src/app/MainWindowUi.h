#pragma once

class ChannelGrid;
class LogPaneWriter;
class PortChooser;
class QAction;
class QGroupBox;
class QLabel;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// The window's widgets and menus in the designed layout, made as a Designer form's setupUi
// makes them: names, captions, shortcuts and places only. Who acts on them is wired by the
// window and its command groups.
struct MainWindowUi
{
    void setupUi(QMainWindow *window);

    QTabWidget *PageControl1 = nullptr;
    QWidget *tsFreq = nullptr;
    QWidget *tsLog = nullptr;
    QPlainTextEdit *LogMemo = nullptr;
    LogPaneWriter *logWriter = nullptr;
    QGroupBox *gbControl = nullptr;
    QLabel *Logo = nullptr;
    QLabel *Label1 = nullptr;
    PortChooser *cbCOM = nullptr;
    QPushButton *btDownload = nullptr;
    QPushButton *btUpload = nullptr;
    ChannelGrid *Grid = nullptr;
    QLabel *statusText = nullptr;

    QAction *Open1 = nullptr;
    QMenu *RecentPlans1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *SaveLog1 = nullptr;
    QAction *ExportPdf1 = nullptr;
    QAction *Print1 = nullptr;
    QAction *Exit1 = nullptr;

    QAction *Undo1 = nullptr;
    QAction *Redo1 = nullptr;
    QAction *Cut1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *Paste1 = nullptr;
    QAction *SelectAll1 = nullptr;
    QAction *MoveUp1 = nullptr;
    QAction *MoveDown1 = nullptr;
    QAction *ClearAll1 = nullptr;
    QAction *InsertLine1 = nullptr;
    QAction *DeleteLine1 = nullptr;
    QAction *USAStandard1 = nullptr;
    QAction *ClearLog1 = nullptr;

    QAction *Upload1 = nullptr;
    QAction *Download1 = nullptr;
    QAction *Ports1 = nullptr;
    QAction *Verify1 = nullptr;
    QAction *VerifyAfterUpload1 = nullptr;
    QAction *Stop1 = nullptr;
    QAction *SeveralReceivers1 = nullptr;

private:
    void setupWidgets(QMainWindow *window);
    void setupMenus(QMainWindow *window);
};
