#pragma once
// SysInfo.Ini (port, language, help name, background picture) and the message table loader.

#include <QString>
#include <QStringList>

namespace kx5n {

// Where SysInfo.Ini is read and saved: beside the program, or in the per-user configuration
// folder when the program's folder cannot be written.
QString SysInfoPath();

void LoadSysInfo();
void SaveSysInfo();
void ReadLanguageNames(QStringList& displayNames, QStringList& languageNames);
// The language file of a language: ProgramDir + name + ".Ini".
QString LanguageFilePath(const QString& languageName);
void LoadMessages(const QString& languageName);

// The write window's "Verify after writing", key VerifyWrite of SysInfo.Ini ("1" on; off when
// missing). Saving writes that key alone, keeping the others; it throws FileError.
bool LoadVerifyAfterWriting();
void SaveVerifyAfterWriting(bool on);
// The write window's "Keep the radio's own serial number", key KeepSerial of SysInfo.Ini, kept
// in the same way.
bool LoadKeepRadioSerial();
void SaveKeepRadioSerial(bool on);

} // namespace kx5n
