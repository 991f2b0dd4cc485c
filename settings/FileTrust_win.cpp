#include "settings/FileTrust.h"

namespace settings {

// Every file is trusted. The settings file lies in one of two places (settingsFileName): the user's
// roaming profile, %APPDATA%\brevimo\, which Windows lets only that user, SYSTEM and the
// administrators write, who could run any command as that user anyway; or beside a portable
// brevimo.exe, where whoever may write the settings file may as well replace brevimo.exe or one of the
// DLLs beside it, which run with the user's rights at the next start without any command at all. An
// owner or access-list check of the file would guard nothing that the folder leaves open, and it would
// refuse every portable copy on a FAT or exFAT stick, whose files have neither owner nor access list.
FileTrust commandTrust(const QString&)
{
    return {true, QString()};
}

} // namespace settings
