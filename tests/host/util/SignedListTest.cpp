// The side file of signed updates: what the packer signs is what a player verifies, any change to
// the signed bytes or an unknown key fails, and malformed files are refused with their reason.
#include <gtest/gtest.h>

#include <stdexcept>

#include "host/util/SignedList.h"
#include "host/util/UpdateKeys.h"

using lumen::SignedList;
using lumen::UpdateKeys;

namespace {

// A new random key pair for each instance, so two Keys stand for two unrelated signers.
struct Key {
    engine::Ed25519::PublicKey pub;
    engine::Ed25519::SecretKey secret;
    Key() { engine::Ed25519::MakeKeyPair(pub, secret); }
};

// The same list on each call, so a test can compare a parsed copy with a new one. One entry name
// contains a space, which the parser must keep as part of the name. The expiry is
// 2027-01-15T08:00:00Z, and the tampering loop relies on the year 2027 appearing in the text.
SignedList Sample() {
    SignedList list;
    list.file = "version.txt";
    list.sha256 = std::string(64, 'a');
    list.sequence = 7;
    list.expires = 1800000000;
    list.entries = {{"index.ab", std::string(64, 'b')}, {"ui login.ab", std::string(64, 'c')}};
    return list;
}

TEST(SignedListTest, WhatIsSignedParsesBackAndVerifiesOnlyUnderItsKeys) {
    Key first, second, stranger;
    const std::string text = Sample().Signed({first.secret, second.secret});
    SignedList parsed = SignedList::Parse(text);
    EXPECT_EQ(parsed.file, "version.txt");
    EXPECT_EQ(parsed.sequence, 7u);
    EXPECT_EQ(parsed.expires, 1800000000);
    // Compares the whole signed part at once, which also covers the digest and the entries that
    // are not checked one by one.
    EXPECT_EQ(parsed.Body(), Sample().Body());
    ASSERT_NE(parsed.EntryFor("ui login.ab"), nullptr);
    EXPECT_EQ(*parsed.EntryFor("ui login.ab"), std::string(64, 'c'));
    EXPECT_EQ(parsed.EntryFor("missing.ab"), nullptr);
    // Either signing key is enough: a package that trusts only the old or only the new key
    // takes a list signed by both.
    EXPECT_TRUE(parsed.VerifiedBy({first.pub}));
    // A key that signed nothing must not spoil the result when a later key in the set matches.
    EXPECT_TRUE(parsed.VerifiedBy({stranger.pub, second.pub}));
    EXPECT_FALSE(parsed.VerifiedBy({stranger.pub}));
    // With no trusted keys nothing can verify, however many signatures the list carries.
    EXPECT_FALSE(parsed.VerifiedBy({}));

    // One changed character of the signed part, anywhere: no signature holds.
    for (const char* from : {"sequence 7", "index.ab", "2027"}) {
        SCOPED_TRACE(from);
        std::string forged = text;
        size_t at = forged.find(from);
        ASSERT_NE(at, std::string::npos);
        // Flipping the lowest bit of the last character keeps the text plausible: "sequence 7"
        // becomes "sequence 6", "index.ab" becomes "index.ac" and "2027" becomes "2026".
        forged[at + std::string(from).size() - 1] ^= 1;
        bool verified = true;
        try {
            verified = SignedList::Parse(forged).VerifiedBy({first.pub, second.pub});
        } catch (const std::invalid_argument&) {
            // A change that breaks the format counts as refused too, so the test does not depend
            // on whether parsing or verification catches it.
            verified = false;
        }
        EXPECT_FALSE(verified);
    }
    // A signature moved onto another key's line does not verify either.
    std::string swapped = Sample().Signed({first.secret});
    const std::string firstHex = UpdateKeys::Hex(first.pub.data(), first.pub.size());
    // Only the public key in the signature line is replaced; the signature bytes are still those
    // made with the first key. Trusting the second key must therefore not be enough.
    swapped.replace(swapped.find(firstHex), firstHex.size(), UpdateKeys::Hex(second.pub.data(), second.pub.size()));
    EXPECT_FALSE(SignedList::Parse(swapped).VerifiedBy({second.pub}));
}

TEST(SignedListTest, MalformedFilesAreRefusedWithTheirReason) {
    Key key;
    const std::string good = Sample().Signed({key.secret});
    const std::string body = Sample().Body();
    // Signed text starts with exactly the bytes of Body, so cutting that length off leaves the
    // signature line with its line feed.
    const std::string signature = good.substr(body.size());
    struct Case {
        std::string text, reason;
    };
    // Each text pairs with a fragment of the expected message. The handmade headers reuse a
    // signature made for another list, which does not matter here because Parse is expected to
    // stop at the format error. The last text also lacks a header and a line feed, so the size
    // check has to come before those checks for "longer than" to be reported.
    const Case cases[] = {
        {"", "empty"},
        {"something else\n", "not a signed list"},
        {body, "no signature"},
        {good.substr(0, good.size() - 1), "no line feed"},
        {body + signature + "entry " + std::string(64, 'd') + " late.ab\n", "only signatures may follow"},
        {"lumen-signed 1\nfile version.txt\nsha256 " + std::string(64, 'a') + "\n" + signature, "missing"},
        {"lumen-signed 1\nfile version.txt\nsha256 XYZ\nsequence 1\n" + signature, "unexpected \"sha256\""},
        {"lumen-signed 1\nfile version.txt\nsha256 " + std::string(64, 'a') + "\nsequence -1\n" + signature, "whole number"},
        {"lumen-signed 1\nfile v\nsha256 " + std::string(64, 'a') + "\nsequence 1\nexpires tomorrow\n" + signature,
         "expiry"},
        {"lumen-signed 1\nfile v\nsha256 " + std::string(64, 'a') + "\nsequence 1\nentry " + std::string(64, 'a') +
             " a\nentry " + std::string(64, 'b') + " a\n" + signature,
         "a second entry for a"},
        {"lumen-signed 1\nfile v\nsha256 " + std::string(64, 'a') + "\nsequence 1\nsignature 00 11\n", "signature is"},
        {std::string(SignedList::MAX_BYTES + 1, 'x'), "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            SignedList::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const std::invalid_argument& e) {
            // Searches for a fragment, so the wording around it may change without breaking the
            // test.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(SignedListTest, TimesAreExactUtcAndKeyFilesRoundTrip) {
    EXPECT_EQ(SignedList::ParseTime("1970-01-01T00:00:00Z"), 0);
    // 20850 days of 86400 seconds make 1801440000, and 12:30:05 adds 45005.
    EXPECT_EQ(SignedList::ParseTime("2027-02-01T12:30:05Z"), 1801485005);
    // In order: a day that does not exist, a space in place of the T, no trailing Z, a relative
    // time and empty text. They give a false result, not an exception.
    for (const char* bad : {"2027-02-31T00:00:00Z", "2027-02-01 00:00:00Z", "2027-02-01T00:00:00", "+30d", ""})
        EXPECT_FALSE(SignedList::ParseTime(bad)) << bad;
    EXPECT_EQ(SignedList::TimeText(1801485005), "2027-02-01T12:30:05Z");

    Key a, b;
    // Mixes a comment line, a blank line, a comment after a key and a repeat of the first key.
    // Three key lines must yield two keys, in the order they first appear.
    const std::string keys = "# trusted\n" + UpdateKeys::PublicLine(a.pub) + "\n\n" + UpdateKeys::PublicLine(b.pub) +
                             "  # the next key\n" + UpdateKeys::PublicLine(a.pub) + "\n";
    EXPECT_EQ(UpdateKeys::ParsePublic(keys), (std::vector<engine::Ed25519::PublicKey>{a.pub, b.pub}));
    EXPECT_THROW(UpdateKeys::ParsePublic("ed25519 1234\n"), std::invalid_argument);
    // The digits have the right length here, so it is the unknown key type that must be refused.
    EXPECT_THROW(UpdateKeys::ParsePublic("rsa " + std::string(64, '0')), std::invalid_argument);
    EXPECT_EQ(UpdateKeys::ParseSecret(UpdateKeys::SecretText(a.secret)), a.secret);
    // A public key line must not pass as a secret key, which catches the two files being mixed up.
    EXPECT_THROW(UpdateKeys::ParseSecret(UpdateKeys::PublicLine(a.pub)), std::invalid_argument);
}

}  // namespace
