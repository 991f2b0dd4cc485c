#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;

// The content text of the alarm dialog for a caption (empty for a plain countdown).
QString alarmContentText(const QString& caption);
// The footer of the alarm dialog after elapsedMs milliseconds.
QString alarmFooterText(qint64 elapsedMs);

// The alarm notification: its timer window's caption, a warning icon, "Warning", the content text,
// the default OK button and a Snooze button beside it, with a footer that counts the time since the
// dialog was created. Escape, Alt+F4 and the close box close it like OK; Snooze closes it with
// kSnoozed.
class TAlarmDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTimerMs = 200;
    // The result of a dialog closed with Snooze.
    static constexpr int kSnoozed = 2;

    // The footer counts from sinceMs milliseconds before the dialog was made. caption is its window's
    // title (the timer's, without the time left).
    TAlarmDialog(QWidget* mainWindow, const QString& content, qint64 sinceMs = 0, const QString& caption = QString());

    // Centres the dialog on the main window in its normal state, else on the main window's screen.
    void placeOver(QWidget* mainWindow);
    // Writes the footer for the milliseconds since creation, only when its text changes.
    void dlgTaskAlarmTimer(qint64 tickCount);

    QString footerText() const;
    // The content text, when the alarm's note has a new line.
    void setContent(const QString& content);

protected:
    // Tells assistive technology that the alarm has gone off.
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_content = nullptr;
    QLabel* m_footer = nullptr;
    QElapsedTimer m_since;
    qint64 m_sinceMs = 0;
    QTimer m_timer;
};
