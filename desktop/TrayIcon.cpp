#include "desktop/TrayIcon.h"

#include "common/DurationText.h"
#include "common/Gettext.h"
#include "common/ProgramTitle.h"
#include "desktop/TrayHost.h"
#include "desktop/TrayText.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSystemTrayIcon>

#include <algorithm>

namespace {

// The program shows one tray icon at a time.
QPointer<QSystemTrayIcon> g_shown;

// The picture is drawn on a 64 x 64 grid and scaled to the size asked for.
constexpr qreal kGrid = 64;

void drawStopwatch(QPainter& p, const QRectF& rect, int fraction)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    p.scale(rect.width() / kGrid, rect.height() / kGrid);
    p.setPen(Qt::NoPen);
    const QColor navy(0x1F, 0x2A, 0x6B);
    const QPointF centre(32, 34.5);
    const auto disc = [&p, centre](qreal radius, const QColor& colour) {
        p.setBrush(colour);
        p.drawEllipse(centre, radius, radius);
    };
    // The white edge first: on a dark panel it outlines what the navy cannot. At least a pixel and a
    // quarter wide, or a small picture's edge would be a blur of navy and white.
    const qreal edge = std::max<qreal>(2, 1.25 * kGrid / rect.width());
    p.setBrush(Qt::white);
    const QRectF crown(24.5, 1, 15, 11);
    p.drawRoundedRect(crown, 4, 4);
    disc(29.5, Qt::white);
    p.setBrush(navy);
    p.drawRoundedRect(crown.adjusted(edge, edge, -edge, -edge), 4 - edge / 2, 4 - edge / 2);
    disc(29.5 - edge, navy);
    disc(22, Qt::white);
    if (fraction > 0) {
        p.setBrush(QColor(0xE5, 0x39, 0x35));
        const qreal r = 20;
        p.drawPie(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 90 * 16,
                  -fraction * 360 * 16 / TTrayIcon::kFractionSteps);
    }
    disc(3.5, navy);
    p.restore();
}

// Draws the picture at whatever size and scale the tray asks for, so that it is sharp at each.
class StopwatchEngine : public QIconEngine
{
public:
    explicit StopwatchEngine(int fraction) : m_fraction(fraction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        drawStopwatch(*painter, rect, m_fraction);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(trayPicture(m_fraction, qMin(size.width(), size.height())));
    }
    // The sizes that a tray on the bus is sent; others are drawn when asked for.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }
    QIconEngine* clone() const override { return new StopwatchEngine(m_fraction); }
    QString key() const override { return QStringLiteral("brevimo-stopwatch"); }

private:
    int m_fraction;
};

// A menu takes "&" as the mark of the next letter's shortcut; a caption shows it as typed.
QString menuText(const QString& caption)
{
    QString text = caption;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

QImage trayPicture(int fraction, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawStopwatch(p, QRectF(0, 0, size, size), fraction);
    return image;
}

QString trayToolTip(int remaining, const QString& caption, bool inMinutes, const QString& timer)
{
    const QString title = timer.isEmpty() ? programTitle() : timer;
    if (remaining < 0)
        return title;
    // Rounded up, as a countdown counts: "1 min" in the last minute.
    const QString time = inMinutes ? gnugettext::format(gnugettext::gettext("%s min"),
                                                        {QLocale().toString((qint64(remaining) + 59) / 60)})
                                   : durationText(remaining);
    const QString left = gnugettext::format(gnugettext::gettext("%s left"), {time});
    return title + QLatin1Char('\n') + (caption.isEmpty() ? left : caption + QStringLiteral(": ") + left);
}

TTrayIcon::TTrayIcon(const QStringList& quickTimers, Actions actions, QObject* parent)
    : QObject(parent), m_actions(std::move(actions)), m_quickTimers(quickTimers)
{
    buildMenu();
    connect(m_menu, &QMenu::aboutToShow, this, &TTrayIcon::fillMenu);
    fillMenu();
    m_tray = new QSystemTrayIcon(this);
    m_minutes = trayHostReadsOverBus();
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
    // The menu has no parent, and setContextMenu() does not take ownership, so it is freed here;
    // the sub-menus go with it as its children.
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
    m_recentMenu = m_menu->addMenu(gnugettext::gettext("Recent"));
    m_recentMenu->setEnabled(false);
    m_pause = m_menu->addAction(QString(), this, [this] {
        if (m_actions.togglePause)
            m_actions.togglePause();
    });
    m_menu->addAction(gnugettext::gettext("Clear Countdown"), this, [this] { m_actions.clear(); });
}

void TTrayIcon::timersChanged()
{
    fillMenu();
}

void TTrayIcon::fillMenu()
{
    const bool shown = m_actions.windowShown && m_actions.windowShown();
    m_toggleWindow->setText(shown ? gnugettext::gettext("Hide Window") : gnugettext::gettext("Show Window"));
    const Actions::Pause pause = m_actions.pauseState ? m_actions.pauseState() : Actions::Pause::None;
    m_pause->setText(pause == Actions::Pause::Paused ? gnugettext::gettext("Resume") : gnugettext::gettext("Pause"));
    m_pause->setEnabled(pause != Actions::Pause::None);
    const QStringList captions = m_actions.quickTasks ? m_actions.quickTasks() : QStringList();
    // Made again only when they change: a new list is a new layout, which a host reads again.
    if (captions != m_shownTasks) {
        m_shownTasks = captions;
        m_tasks->clear();
        for (int i = 0; i < captions.size(); ++i)
            m_tasks->addAction(menuText(captions[i]), this, [this, i] { m_actions.startQuickTask(i); });
    }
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

void TTrayIcon::update(int remaining, int total, const QString& caption, const QString& timer)
{
    const int fraction = remaining < 0 || total <= 0 ? -1 : int(qint64(remaining) * kFractionSteps / total);
    if (fraction != m_shownFraction) {
        m_shownFraction = fraction;
        m_tray->setIcon(QIcon(new StopwatchEngine(fraction)));
    }
    // Every change of the text is sent to a tray on the bus, and read there with the whole item.
    const QString tip = trayToolTipForShell(trayToolTip(remaining, caption, m_minutes, timer));
    if (tip != m_tray->toolTip())
        m_tray->setToolTip(tip);
}

void TTrayIcon::setRecent(const QStringList& texts)
{
    if (texts == m_recent)
        return;
    m_recent = texts;
    m_recentMenu->clear();
    // Started once the menu has closed: the start changes this list, whose action must outlive it.
    for (const QString& text : texts)
        m_recentMenu->addAction(menuText(text), this, [this, text] {
            QMetaObject::invokeMethod(
                this,
                [this, text] {
                    if (m_actions.startRecent)
                        m_actions.startRecent(text);
                },
                Qt::QueuedConnection);
        });
    m_recentMenu->setEnabled(!texts.isEmpty());
}

QString TTrayIcon::toolTip() const
{
    return m_tray->toolTip();
}
