// The connection dialog's answer: the connection text the engine opens.
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "host/server_connection_dialog.h"

namespace vlm::test {
namespace {

using host::ServerConnection;

TEST(ServerConnectionTest, APostgresConnectionIsAUriWithEveryPartEncoded) {
  ServerConnection c;
  c.server = "db.example.org";
  c.port = "5433";
  c.database = "sales 2024";
  c.user = "ann@home";
  c.password = "p:w/d?#%";
  EXPECT_EQ(host::connectionText(c),
            "postgresql://ann%40home:p%3Aw%2Fd%3F%23%25@db.example.org:5433/sales%202024");
  // Parts left empty come from the environment and the service file.
  EXPECT_EQ(host::connectionText(ServerConnection{}), "postgresql://");
  ServerConnection socket;
  socket.server = "/run/postgresql";
  socket.database = "x";
  EXPECT_EQ(host::connectionText(socket), "postgresql://%2Frun%2Fpostgresql/x");
}

TEST(ServerConnectionTest, AnOdbcConnectionNamesTheSourceAndBracesValuesThatNeedIt) {
  ServerConnection c;
  c.odbc = true;
  c.server = "sales";
  c.user = "ann";
  c.password = "a;b}c";
  EXPECT_EQ(host::connectionText(c), "odbc:DSN=sales;UID=ann;PWD={a;b}}c}");
  c.server = "DRIVER=SQLite3;DATABASE=/data/shop.db";
  c.user.clear();
  c.password.clear();
  EXPECT_EQ(host::connectionText(c), "odbc:DRIVER=SQLite3;DATABASE=/data/shop.db");
}

TEST(ServerConnectionTest, TheDialogKeepsTheLastConnectionButNeverItsPassword) {
  ServerConnection last;
  last.server = "db";
  last.port = "6543";
  last.user = "ann";
  last.password = "kept?";
  host::ServerConnectionDialog dialog(nullptr, last);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("password")->text(), "");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("password")->echoMode(), QLineEdit::Password);
  dialog.findChild<QLineEdit*>("password")->setText("typed");
  const ServerConnection c = dialog.connection();
  EXPECT_FALSE(c.odbc);
  EXPECT_EQ(c.server, "db");
  EXPECT_EQ(c.port, "6543");
  EXPECT_EQ(c.password, "typed");
  // An ODBC source has no port or database of its own.
  dialog.findChild<QComboBox*>()->setCurrentIndex(1);
  EXPECT_FALSE(dialog.findChild<QLineEdit*>("port")->isEnabled());
  EXPECT_TRUE(dialog.connection().odbc);
  EXPECT_EQ(dialog.connection().port, "");
}

}  // namespace
}  // namespace vlm::test
