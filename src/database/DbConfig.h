#pragma once

#include <QString>

namespace kx {

class TDBIniFile;
class TLiteQuery;
class TVexConfig;

// The settings kept in the database: `Dbini` over the settings query of the database module for
// user "*", and the typed schema `DbCfg` over it. Both are there only while a database is open
// (null before).
TDBIniFile* Dbini();
TVexConfig* DbCfg();

namespace DbConfig {
// Replaces the stores of an earlier opening.
void Init(TLiteQuery& dataSet, const QString& user);
void Done();
} // namespace DbConfig

} // namespace kx
