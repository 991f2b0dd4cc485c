#pragma once

#include <QFont>
#include <QIcon>
#include <QWidget>

#include <functional>

class MainFormPresenter;
class QButtonGroup;
class QCheckBox;
class QCompleter;
class QDialog;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStringListModel;
class QToolButton;
class TDisplayLabel;
class TStatusBarEx;
class TTrackBarEx;

// The main window: the clock and countdown display, the track bar, the quick timers and quick tasks,
// the two check boxes and the status bar. The controls' events go to the handlers of its presenter
// (MainFormPresenter), which also shows the countdown on them.
//
// A time is typed in place of the display: a digit typed anywhere in the window (but in a text field)
// or Ctrl+L opens the entry (edtTime, its hint below it) holding what was typed; Enter hands it to the
// presenter, Up/Down list the recent timers, Escape or leaving the field closes it and changes
// nothing.
class TMainForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDisplayPointSize = 56;

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    static bool trayAvailable();
    // The quick timers' item texts, translated, in their order.
    static QStringList quickTimerTexts();

    // The window's creation, after its controls are built: translation, the caption, the display's
    // face. The countdown and the settings are set up by whoever owns the window.
    void FormCreate();
    // Connects the controls' events to the presenter's handlers. An error that a handler raises is
    // reported here and goes no further.
    void attach(MainFormPresenter& presenter);

    // The quick-task list box holds these items, none selected; no click is raised.
    void setTaskListItems(const QStringList& captions);
    int selectedTaskRow() const;
    // Selects row (-1: none) without raising a click.
    void selectTaskRow(int row);

    // Opens the time entry holding text, the cursor at its end; open already, it takes text.
    void openTimeEntry(const QString& text);
    // Closes the time entry, as it was never opened; with restoreFocus the control that had the focus
    // before it gets it back.
    void closeTimeEntry(bool restoreFocus = true);
    bool timeEntryOpen() const;
    QString timeEntryText() const;
    // Marks the entry as one that cannot be read, with the reason in the status bar and for assistive
    // technology; an edit, or closing it, takes the mark away.
    void markTimeEntry(const QString& reason);
    // The texts the entry's list offers (Up/Down), most recent first.
    void setRecentTimers(const QStringList& texts);

    // The Options button runs this.
    void setOptionsRunner(std::function<void()> runner) { m_optionsRunner = std::move(runner); }
    void btnOptionsClick();

    // Shows the window if hidden or minimised and brings it to the front (see bringForward()).
    void raiseWindow();
    // Asked before the window closes; false keeps it open (the owner may close it again later).
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }
    bool isClosed() const { return m_closed; }

    // Runs a handler; what it throws is reported and stops here: it must not cross a connection.
    static void runHandler(const std::function<void()>& f);

signals:
    // The window is closing: its timer ends, and with the last window the program.
    void closing();
    // Ctrl+N: the user asks for another timer window.
    void newTimerRequested();
    // The window was moved.
    void moved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MainFormPresenter;

    void buildControls();
    // The quick-task list's mouse events, which only a completed left click on a row gets through.
    bool lstQuickTaskMouseEvent(QEvent* event);
    void fitDisplayFont();
    // The entry's keys: Escape, Up/Down; and it closes when the focus leaves it.
    bool edtTimeEvent(QEvent* event);
    void showRecentTimers(bool last);
    void unmarkTimeEntry();
    template <typename F> auto handler(F f)
    {
        return [f] { runHandler(f); };
    }

    // Controls, named as the program's documents name them.
    QToolButton* btnTimerClear = nullptr;
    TTrackBarEx* trackTimer = nullptr;
    QGroupBox* grpQuickTimer = nullptr;
    QButtonGroup* grpQuickTimerItems = nullptr;
    TDisplayLabel* pnlView = nullptr;
    QCheckBox* chkAlarmShutdown = nullptr;
    QPushButton* btnOptions = nullptr;
    QCheckBox* chkAlarmRepeat = nullptr;
    QGroupBox* grpQuickTask = nullptr;
    QListWidget* lstQuickTask = nullptr;
    QWidget* pnlQuickTask = nullptr;
    TStatusBarEx* statusbar = nullptr;
    QLineEdit* edtTime = nullptr;
    QLabel* lblTimeHint = nullptr;
    QStringListModel* m_recentTimers = nullptr;
    QCompleter* m_recentList = nullptr;
    QWidget* m_focusBeforeEntry = nullptr; // a control of this window, which outlives the entry
    bool m_closingEntry = false;
    QFont m_displayFont;

    MainFormPresenter* m_presenter = nullptr;
    std::function<void()> m_optionsRunner;
    std::function<bool()> m_closeGuard;
    bool m_closed = false;
    int m_pressedTaskRow = -1; // the row under a left press that may become a click
};
