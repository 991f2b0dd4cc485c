#include "app/AlarmDialog.h"

#include "common/DurationText.h"
#include "common/Gettext.h"
#include "common/ProgramTitle.h"
#include "common/widgets/Accessible.h"
#include "common/widgets/Placement.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel* iconLabel(QStyle::StandardPixmap icon, int size, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAccessibleName(name);
    label->setPixmap(parent->style()->standardIcon(icon, nullptr, parent).pixmap(size, size));
    label->setAlignment(Qt::AlignTop);
    return label;
}

} // namespace

QString alarmContentText(const QString& caption)
{
    const QString expires = gnugettext::gettext("Timer Expires!");
    return caption.isEmpty() ? expires : caption + QLatin1Char(' ') + expires;
}

QString alarmFooterText(qint64 elapsedMs)
{
    return gnugettext::format(gnugettext::gettext("Out: %s"), {durationText(elapsedMs / 1000)});
}

TAlarmDialog::TAlarmDialog(QWidget* mainWindow, const QString& content, qint64 sinceMs, const QString& caption)
    : QDialog(mainWindow), m_sinceMs(sinceMs)
{
    setObjectName(QStringLiteral("dlgTaskAlarm"));
    // Which timer rang, without the time of a countdown that runs on behind the alarm.
    setWindowTitle(caption.isEmpty() ? programTitle() : caption);
    setWindowModality(Qt::WindowModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    accessible::setRole(this, QAccessible::AlertMessage);

    // Plain text, all of them: the content carries a caption as the user typed it, which a label
    // would otherwise take for markup when it looks like some ("<i>Tea</i> for two").
    auto* title = new QLabel(gnugettext::gettext("Warning"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    m_content = new QLabel(content, this);
    m_content->setObjectName(QStringLiteral("lblContent"));
    m_content->setTextFormat(Qt::PlainText);
    m_content->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(m_content);
    auto* top = new QHBoxLayout;
    top->addWidget(iconLabel(QStyle::SP_MessageBoxWarning, 32, gnugettext::gettext("Warning"), this));
    top->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btnOk"));
    QPushButton* snooze = buttons->addButton(gnugettext::gettext("Snooze"), QDialogButtonBox::ActionRole);
    snooze->setObjectName(QStringLiteral("btnSnooze"));
    // Enter stays OK's, whichever button has the focus.
    snooze->setAutoDefault(false);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(snooze, &QPushButton::clicked, this, [this] { done(kSnoozed); });

    m_footer = new QLabel(gnugettext::format(gnugettext::gettext("Out: %s"), {QStringLiteral("00:00:00")}), this);
    m_footer->setObjectName(QStringLiteral("lblFooter"));
    m_footer->setTextFormat(Qt::PlainText);
    // A name of its own, so that the new text of every second is not announced as a new name; a
    // screen reader reads the time through the text interface when asked. The dialog's opening is
    // the one change of state, announced as an alert.
    m_footer->setAccessibleName(gnugettext::gettext("Time since the alarm"));
    accessible::exposeText(m_footer);
    auto* footer = new QHBoxLayout;
    footer->addWidget(iconLabel(QStyle::SP_MessageBoxInformation, 16, gnugettext::gettext("Information"), this));
    footer->addWidget(m_footer, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    layout->addLayout(footer);
    setMinimumWidth(320);

    m_since.start();
    m_timer.setInterval(kTimerMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { dlgTaskAlarmTimer(m_sinceMs + m_since.elapsed()); });
    if (m_sinceMs > 0)
        dlgTaskAlarmTimer(m_sinceMs); // a late alarm counts from when it was due
    m_timer.start();
}

void TAlarmDialog::placeOver(QWidget* mainWindow)
{
    adjustSize();
    const bool normal = mainWindow && !(mainWindow->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    QScreen* screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    QRect area;
    if (normal)
        area = mainWindow->frameGeometry();
    else if (screen)
        area = screen->availableGeometry();
    centreWindowOn(this, area, screen);
}

void TAlarmDialog::dlgTaskAlarmTimer(qint64 tickCount)
{
    const QString text = alarmFooterText(tickCount);
    if (text != m_footer->text())
        m_footer->setText(text);
}

void TAlarmDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

QString TAlarmDialog::footerText() const
{
    return m_footer->text();
}

void TAlarmDialog::setContent(const QString& content)
{
    if (m_content->text() == content)
        return;
    m_content->setText(content);
    adjustSize();
}
