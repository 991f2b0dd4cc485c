#pragma once

#include "fakes/AsNobody.h"

#include <QFile>
#include <QString>

#include <optional>

// POSIX only, as AsNobody is.
#ifndef Q_OS_WIN

// Makes a folder read-only for the length of a scope, as nobody sees it (see AsNobody), who may still
// read and pass.
class ReadOnly
{
public:
    explicit ReadOnly(const QString& folder) : m_folder(folder)
    {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
        m_nobody.emplace();
    }
    ~ReadOnly()
    {
        m_nobody.reset(); // the owner gives the write permission back
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

private:
    QString m_folder;
    std::optional<AsNobody> m_nobody;
};

#endif // Q_OS_WIN
