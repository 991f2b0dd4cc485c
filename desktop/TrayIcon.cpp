#include "desktop/TrayIcon.h"

#include "common/DurationText.h"
#include "common/Gettext.h"
#include "common/ProgramTitle.h"
#include "desktop/TrayText.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSystemTrayIcon>

namespace {

// The program shows one tray icon at a time.
QPointer<QSystemTrayIcon> g_shown;

constexpr int kIconSize = 64;

// A stopwatch whose red wedge is the fraction left (0..kFractionSteps; -1: no countdown).
QIcon stopwatch(int fraction)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor navy(0x1F, 0x2A, 0x6B);
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawRoundedRect(QRectF(26, 1, 12, 8), 2, 2);
    p.drawEllipse(QRectF(4, 8, 56, 56));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(9, 13, 46, 46));
    if (fraction > 0) {
        p.setBrush(QColor(0xE5, 0x39, 0x35));
        p.drawPie(QRectF(11, 15, 42, 42), 90 * 16, -fraction * 360 * 16 / TTrayIcon::kFractionSteps);
    }
    p.setBrush(navy);
    p.drawEllipse(QRectF(28.5, 32.5, 7, 7));
    return QIcon(pixmap);
}

// A menu takes "&" as the mark of the next letter's shortcut; a caption shows it as typed.
QString menuText(const QString& caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

QString trayToolTip(int remaining, const QString& caption)
{
    const QString title = programTitle();
    if (remaining < 0)
        return title;
    const QString left = gnugettext::format(gnugettext::gettext("%s left"), {durationText(remaining)});
    return title + QLatin1Char('\n') + (caption.isEmpty() ? left : caption + QStringLiteral(": ") + left);
}

TTrayIcon::TTrayIcon(const QStringList& quickTimers, Actions actions, QObject* parent)
    : QObject(parent), m_actions(std::move(actions)), m_quickTimers(quickTimers)
{
    buildMenu();
    connect(m_menu, &QMenu::aboutToShow, this, &TTrayIcon::fillMenu);
    fillMenu();
    m_tray = new QSystemTrayIcon(this);
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && m_actions.toggleWindow)
            m_actions.toggleWindow();
    });
    update(-1, 0, QString());
    m_tray->show();
    g_shown = m_tray;
}

TTrayIcon::~TTrayIcon()
{
    delete m_menu;
}

QSystemTrayIcon* TTrayIcon::shown()
{
    return g_shown;
}

void TTrayIcon::buildMenu()
{
    // Built once: the menu opens again and again for the program's whole run, and clearing a menu
    // frees its actions but not its sub-menus.
    m_menu = new QMenu;
    m_toggleWindow = m_menu->addAction(QString(), this, [this] { m_actions.toggleWindow(); });
    if (m_actions.newTimer)
        m_menu->addAction(gnugettext::gettext("New Timer"), this, [this] { m_actions.newTimer(); });
    m_timersEnd = m_menu->addSeparator();
    m_timersEnd->setVisible(false);
    QMenu* timers = m_menu->addMenu(gnugettext::gettext("Quick Timer"));
    for (int i = 0; i < m_quickTimers.size(); ++i)
        timers->addAction(m_quickTimers[i], this, [this, i] { m_actions.startQuickTimer(i); });
    m_tasks = m_menu->addMenu(gnugettext::gettext("Quick Task"));
    m_pause = m_menu->addAction(QString(), this, [this] {
        if (m_actions.togglePause)
            m_actions.togglePause();
    });
    m_menu->addAction(gnugettext::gettext("Clear Countdown"), this, [this] { m_actions.clear(); });
}

void TTrayIcon::fillMenu()
{
    const bool shown = m_actions.windowShown && m_actions.windowShown();
    m_toggleWindow->setText(shown ? gnugettext::gettext("Hide Window") : gnugettext::gettext("Show Window"));
    const Actions::Pause pause = m_actions.pauseState ? m_actions.pauseState() : Actions::Pause::None;
    m_pause->setText(pause == Actions::Pause::Paused ? gnugettext::gettext("Resume") : gnugettext::gettext("Pause"));
    m_pause->setEnabled(pause != Actions::Pause::None);
    m_tasks->clear();
    const QStringList captions = m_actions.quickTasks ? m_actions.quickTasks() : QStringList();
    for (int i = 0; i < captions.size(); ++i)
        m_tasks->addAction(menuText(captions[i]), this, [this, i] { m_actions.startQuickTask(i); });
    m_tasks->setEnabled(!captions.isEmpty());
    fillTimers();
}

void TTrayIcon::fillTimers()
{
    const QList<Actions::Entry> timers = m_actions.timers ? m_actions.timers() : QList<Actions::Entry>();
    // One window needs no list: the entries above act on it.
    const qsizetype shown = timers.size() > 1 ? timers.size() : 0;
    using Command = Actions::TimerCommand;
    const auto command = [this](int index, Command c) {
        if (m_actions.timerCommand)
            m_actions.timerCommand(index, c);
    };
    while (m_timerMenus.size() < shown) {
        const int index = int(m_timerMenus.size());
        auto* menu = new QMenu(m_menu);
        menu->addAction(QString(), this, [command, index] { command(index, Command::TogglePause); });
        menu->addAction(gnugettext::gettext("Clear Countdown"), this,
                        [command, index] { command(index, Command::Clear); });
        menu->addAction(gnugettext::gettext("Show Window"), this, [command, index] { command(index, Command::Show); });
        m_menu->insertMenu(m_timersEnd, menu);
        m_timerMenus << menu;
    }
    for (qsizetype i = 0; i < m_timerMenus.size(); ++i) {
        QMenu* menu = m_timerMenus[i];
        menu->menuAction()->setVisible(i < shown);
        if (i >= shown)
            continue;
        menu->setTitle(menuText(timers[i].text));
        QAction* pause = menu->actions().constFirst();
        pause->setText(timers[i].pause == Actions::Pause::Paused ? gnugettext::gettext("Resume")
                                                                 : gnugettext::gettext("Pause"));
        pause->setEnabled(timers[i].pause != Actions::Pause::None);
    }
    m_timersEnd->setVisible(shown > 0);
}

void TTrayIcon::update(int remaining, int total, const QString& caption)
{
    const int fraction = remaining < 0 || total <= 0 ? -1 : int(qint64(remaining) * kFractionSteps / total);
    if (fraction != m_shownFraction) {
        m_shownFraction = fraction;
        m_tray->setIcon(stopwatch(fraction));
    }
    if (remaining != m_shownRemaining || caption != m_shownCaption) {
        m_shownRemaining = remaining;
        m_shownCaption = caption;
        m_tray->setToolTip(trayToolTipForShell(trayToolTip(remaining, caption)));
    }
}

QString TTrayIcon::toolTip() const
{
    return m_tray->toolTip();
}
