#pragma once

#include "app/Application.h"
#include "common/Channels.h"
#include "common/QuickTask.h"
#include "countdown/CountdownController.h"
#include "desktop/IdleInhibitor.h"
#include "desktop/Notifier.h"
#include "desktop/TrayIcon.h"
#include "settings/options/OptionsHost.h"
#include "sound/SoundHost.h"
#include "sound/SoundPlayer.h"

#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class IAudioLibrary;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TStatusBarEx;
class TTrackBarEx;

// The main window: the clock and countdown display, the track bar, the quick timers and quick tasks,
// the two check boxes and the status bar. It shows what the countdown controller tells it and
// forwards its controls' events to the controller's handlers; the sounds go through the player.
class TMainForm : public QWidget,
                  public ICountdownView,
                  public ICountdownServices,
                  public ISoundHost,
                  public IOptionsHost
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kDisplayPointSize = 56;

    // withTray: show a tray icon; by default where the desktop has a tray.
    explicit TMainForm(IAudioLibrary& audio, QWidget* parent = nullptr, bool withTray = trayAvailable());
    static bool trayAvailable();
    ~TMainForm() override;

    // Image i of the window's image list: 0 plus, 1 minus, 2 pencil, 3 floppy disk, 4 red cross,
    // 5 open folder; 16 x 16 with alpha.
    static QIcon imageListIcon(int index);

    // The quick tasks, in the order of the list box.
    TQuickTaskList QuickTaskList;
    TChannels channels;

    void LoadINI() override;
    void SaveINI() override;
    // Refills the quick-task list box from QuickTaskList, with nothing selected.
    void fillQuickTaskList();

    CountdownController& controller() { return m_controller; }
    TTrayIcon* trayIcon() const { return m_tray.get(); }
    TNotifier& notifier() { return m_notifier; }
    TIdleInhibitor& idleInhibitor() { return m_inhibitor; }
    // Shows the window if hidden or minimised and brings it to the front.
    void raiseWindow();
    SoundPlayer& player() { return m_player; }

    // The options dialog, created after the main window; the Options button runs it.
    void setOptionsForm(QDialog* form) { m_optionsForm = form; }
    void btnOptionsClick();
    // Answers the alarm dialog in tests: called with the open dialog instead of running it.
    void setAlarmDialogRunnerForTesting(std::function<void(QDialog&)> runner) { m_alarmRunner = std::move(runner); }
    // Replaces the power-off request in tests.
    void setShutdownForTesting(std::function<bool(quint32)> shutdown) { m_shutdown = std::move(shutdown); }

    // ICountdownView
    void setDisplayText(const QString& text) override;
    void setDisplayColor(DisplayColor color) override;
    int trackPosition() const override;
    void setTrackPosition(int position) override;
    void setTrackSelStart(int position) override;
    void setTrackSelEnd(int position) override;
    int quickTimerIndex() const override;
    void clearQuickTimerSelection() override;
    int quickTaskIndex() const override;
    void clearQuickTaskSelection() override;
    bool shutdownChecked() const override;
    bool repeatChecked() const override;
    bool timerEnabled() const override;
    void setTimerEnabled(bool enabled) override;
    bool windowVisible() const override;
    void makeDisplayFocusedControl() override;
    void focusDisplay() override;
    void setStatusText(const QString& text) override;

    // ICountdownServices
    quint32 PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption) override;
    void StopSound() override;
    QString GetPlayStatus(quint32 channel) override;
    bool ShutdownSystem(quint32 flags) override;
    QTime currentTime() const override;

    // IOptionsHost
    TQuickTaskList& quickTasks() override { return QuickTaskList; }
    void taskRemoved(int index) override { m_controller.taskRemoved(index); }
    QIcon quickTaskImage(int index) const override { return imageListIcon(index); }
    void reportError(const std::exception& error) override { ::reportError(error); }

    // ISoundHost
    void showAudioError(const QString& text) override;
    void showVersionErrorAndQuit(const QString& text) override;
    void showAlarmDialog(const QString& content) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void FormCreate();
    void FormDestroy();
    void fitDisplayFont();
    // The quick-task list box holds these items, none selected; no click is raised.
    void setTaskListItems(const QStringList& captions);
    // After every handler: the idle inhibitor and the tray follow the countdown.
    void syncDesktop();
    // Runs a handler of the controller, reports its error, then follows its effects on the desktop.
    // Takes no arguments: Qt drops those of the signal. The error is caught here because unwinding
    // through the signal's emission in Qt (built without exceptions) skips its clean-up and leaks.
    template <typename F> auto handler(F f)
    {
        return [this, f] {
            try {
                f();
            } catch (const std::exception& error) {
                reportError(error);
            }
            syncDesktop();
        };
    }

    // Controls, named as the program's documents name them.
    QToolButton* btnTimerClear = nullptr;
    TTrackBarEx* trackTimer = nullptr;
    QGroupBox* grpQuickTimer = nullptr;
    QButtonGroup* grpQuickTimerItems = nullptr;
    QLabel* pnlView = nullptr;
    QCheckBox* chkAlarmShutdown = nullptr;
    QPushButton* btnOptions = nullptr;
    QCheckBox* chkAlarmRepeat = nullptr;
    QGroupBox* grpQuickTask = nullptr;
    QListWidget* lstQuickTask = nullptr;
    QWidget* pnlQuickTask = nullptr;
    TStatusBarEx* statusbar = nullptr;
    QTimer timer;
    QFont m_displayFont;

    SoundPlayer m_player;
    CountdownController m_controller;
    QDialog* m_optionsForm = nullptr;
    TNotifier m_notifier;
    TIdleInhibitor m_inhibitor;
    std::unique_ptr<TTrayIcon> m_tray;
    int m_lastRemaining = -1;
    int m_countdownTotal = 0;
    std::function<void(QDialog&)> m_alarmRunner;
    std::function<bool(quint32)> m_shutdown;
    bool m_destroyed = false;
};
