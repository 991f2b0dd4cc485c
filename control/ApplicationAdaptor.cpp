#include "control/ApplicationAdaptor.h"

namespace control {

ApplicationAdaptor::ApplicationAdaptor(QObject* parent, std::function<void(const QString& token)> activate)
    : QDBusAbstractAdaptor(parent), m_activate(std::move(activate))
{
}

void ApplicationAdaptor::Activate(const QVariantMap& platformData)
{
    // Anything but a string is no token: the window still comes forward as far as it may without one.
    const QVariant token = platformData.value(QStringLiteral("activation-token"));
    if (m_activate)
        m_activate(token.typeId() == QMetaType::QString ? token.toString() : QString());
}

} // namespace control
