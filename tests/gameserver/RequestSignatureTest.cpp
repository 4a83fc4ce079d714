/*
 * Fixes the exact text that is signed, its SHA-256 digest in lowercase hex, and the strictness of
 * verify, which recomputes nothing looser than the full hash over body, key and time stamp.
 */
#include "RequestSignature.h"

#include <gtest/gtest.h>

using gamesrv::RequestSignature;

TEST(RequestSignature, SignsTheBodyKeyAndTimeStampText) {
    EXPECT_EQ(RequestSignature::signingText("AccountID=1", "k3y", "1700000000"),
              "AccountID=1&SecretKey=k3y&TimeStamp=1700000000");
    // A fresh start signs before any key was chosen.
    EXPECT_EQ(RequestSignature::signingText("ClientOS=2", "", "5"), "ClientOS=2&SecretKey=&TimeStamp=5");
    // The published SHA-256 result for "abc" ties digest to the standard instead of to its own
    // output.
    EXPECT_EQ(RequestSignature::digest("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(RequestSignature::sign("a=1", "k", "10"),
              RequestSignature::digest("a=1&SecretKey=k&TimeStamp=10"));
}

TEST(RequestSignature, VerifiesOnlyTheExactHash) {
    std::string good = RequestSignature::sign("a=1", "k", "10");
    EXPECT_TRUE(RequestSignature::verify(good, "a=1", "k", "10"));
    std::string upper = good;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The variants are uppercase, one character short, one character long, and empty.
    for (const std::string& hash : {upper, good.substr(1), good + "0", std::string()})
        EXPECT_FALSE(RequestSignature::verify(hash, "a=1", "k", "10")) << hash;
    // One input changes at a time, which shows that body, key and time stamp all enter the hash.
    EXPECT_FALSE(RequestSignature::verify(good, "a=2", "k", "10"));
    EXPECT_FALSE(RequestSignature::verify(good, "a=1", "K", "10"));
    EXPECT_FALSE(RequestSignature::verify(good, "a=1", "k", "11"));
}
