#pragma once
// Connections to database servers, written as one text:
//   PostgreSQL: a URI "postgresql://user:password@host:port/database?options"
//     ("postgres://" too); parts left out come from the environment and the
//     service files as libpq reads them (PGHOST, PGDATABASE, ~/.pg_service.conf).
//   ODBC: "odbc:" and a connection string ("DSN=sales;UID=ann" or
//     "DRIVER=SQLite3;DATABASE=/data/sales.db").
// What is shown, remembered and written into files is the connection without
// its password; the password is kept apart, in memory only.
#include <string>
#include <string_view>

namespace vlm::platform::db {

enum class ServerKind { None, Postgres, Odbc };

ServerKind serverKindOf(std::string_view source);
inline bool isServerConnection(std::string_view source) { return serverKindOf(source) != ServerKind::None; }

struct ServerLogin {
  std::string connection;  // without the password
  std::string password;    // empty: none given
};

// Takes the password out of a connection text (a URI's user part or its
// "password" option; an ODBC string's PWD or PASSWORD key).
ServerLogin splitPassword(std::string_view source);

// The database's name for the conversation topics: a URI's database (its
// path), an ODBC string's DATABASE file name or DSN; empty when it names none.
std::string serverSourceName(std::string_view connection);

// A PostgreSQL URI of these parts, each percent-encoded; empty parts are left out.
std::string postgresUri(const std::string& user, const std::string& password, const std::string& host,
                        const std::string& port, const std::string& database);
// An ODBC connection: the data source (a DSN name, or a whole connection
// string when it holds '='), and UID and PWD when given.
std::string odbcConnection(const std::string& source, const std::string& user, const std::string& password);

std::string percentEncode(std::string_view text);
std::string percentDecode(std::string_view text);

// One "KEY=value" of an ODBC connection string (keys without regard to case,
// values in braces allowed); false when absent.
bool odbcValue(std::string_view connection, std::string_view key, std::string& value);

}  // namespace vlm::platform::db
