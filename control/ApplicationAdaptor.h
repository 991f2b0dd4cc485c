#pragma once

#include <QDBusAbstractAdaptor>
#include <QVariantMap>

#include <functional>

namespace control {

inline const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");

// The window's part of the desktop's application interface, org.freedesktop.Application, served on
// the same object as the countdown's: Activate brings the window forward, with the activation token
// that a launcher or a later start passes in its platform data ("activation-token", Wayland's
// xdg-activation), so that the compositor lets the window take the focus.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    // Serves on the object parent, next to its own interfaces, once parent is registered on a bus.
    // activate gets the token, empty when none came.
    ApplicationAdaptor(QObject* parent, std::function<void(const QString& token)> activate);

public slots:
    void Activate(const QVariantMap& platformData);

private:
    std::function<void(const QString&)> m_activate;
};

} // namespace control
