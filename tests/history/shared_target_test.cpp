// The shared history's address as a user types it into the settings.
#include "history/shared_target.h"

#include <gtest/gtest.h>

using namespace q720;

TEST(SharedTarget, AddressesThatCannotBeUsedAreToldWithoutTheirPassword) {
    struct Case {
        const char* uri;
        const char* message;
    };
    for (const Case& c : {
             // A port of 0 gets its own message, while 99999 is reported like any unparsable
             // address. A semicolon in an option is refused because the driver receives all
             // options joined by ';', as the next test shows.
             Case{"mysql://u@h/db", "no postgresql://"},
             Case{"postgresql://u:s3cret@h/db", "holds a password"},
             Case{"postgresql://u@h/db?password=s3cret", "holds a password"},
             Case{"postgresql://h/db", "names no user"},
             Case{"postgresql://u@h/", "names no user or no database"},
             Case{"postgresql://u@h:0/db", "port"},
             Case{"postgresql://u@h:99999/db", "no postgresql://"},
             Case{"postgresql://u@/db", "names no server"},
             Case{"postgresql://u@h/db?sslmode=a;b", "cannot be passed on"},
             Case{"not a uri at all", "no postgresql://"},
         }) {
        SCOPED_TRACE(c.uri);
        QString error;
        // Every address is refused, and the message names the reason without echoing s3cret,
        // whether it sits in the user part or in a password= option.
        EXPECT_FALSE(SharedTarget::Parse(c.uri, error));
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        EXPECT_FALSE(error.contains("s3cret")) << error.toStdString();
    }
}

TEST(SharedTarget, OptionsGoToTheDriverWithAConnectTimeout) {
    QString error;
    const auto target =
        SharedTarget::Parse("postgresql://team@db.example:6543/history?sslmode=require", error);
    ASSERT_TRUE(target) << error.toStdString();
    EXPECT_EQ(target->user, "team");
    EXPECT_EQ(target->host, "db.example");
    EXPECT_EQ(target->port, 6543);
    EXPECT_EQ(target->database, "history");
    // When the address gives no connect_timeout, connect_timeout=2 is appended after the given
    // options.
    EXPECT_EQ(target->options, "sslmode=require;connect_timeout=2");

    const auto socket = SharedTarget::Parse(
        "postgresql://team@/history?host=/run/postgresql&connect_timeout=5", error);
    ASSERT_TRUE(socket) << error.toStdString();
    // A host= option stands in for the empty server part, and with no port given the port falls
    // back to 5432.
    EXPECT_EQ(socket->host, "/run/postgresql");
    EXPECT_EQ(socket->port, 5432);
    EXPECT_EQ(socket->options, "connect_timeout=5");
}
