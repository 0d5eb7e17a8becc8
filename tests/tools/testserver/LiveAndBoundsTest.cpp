// The live side of the simulated server: the same seed and requests give the same replies and
// the same live lines; --rate paces the lines and the simulated clock with them; a terminal that
// stops reading is dropped without holding up another one, and the run time holds whatever the
// terminals do; writes in pieces go as fast as the terminal takes them.
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sys/socket.h>
#include "SimSession.h"
#include "link/ServerMessage.h"

namespace {

const char* const s_liveSymbols[] = {"ALPN", "CRST", "PRSM", "QNTL", "BRKT"};

// A logged-in client's requests for the quotations of some US symbols and for the KSE tables
// with live lines: quotations, books, trades and indices.
void AskForLiveTables(CSimSession& s)
{
    s.Request("UL", "trader|secret|");
    for (const char* psz : s_liveSymbols)
        s.Request("GS", std::string(psz) + "|1");
    for (const char* psz : {"SQ", "OB", "LX"})
        s.Request(psz, "");
    s.Request("TE", "1");
}

// Up to the reply of the last request, so that what follows is live lines only: the replies
// show the market as it stood when each was answered, which depends on the timing. A live
// trade line goes out only after that reply.
bool ReadPastTheReplies(CSimSession& s)
{
    return s.client.ReadUntil("~TE|", 30000, &s.lines);
}

bool Subscribe(CSimSession& s)
{
    if (!s.Handshake())
        return false;
    AskForLiveTables(s);
    return ReadPastTheReplies(s);
}

// The live US quotations received, as the market's walk alone decides them: without their time
// (field 6) and their event number (field 35). The number counts the events of the accounts
// logged in too, which come with the walk's trades from each login on, and the simulated time is
// paced by that count: both depend on when a run logged in. Prices, sizes, trades and volumes
// depend on the seed alone.
std::vector<std::string> LiveQuotes(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        const CServerMessage msg(line.c_str(), 1);
        if (line.rfind("~GS|", 0) != 0 || msg.GetSize() <= 35)
            continue;
        std::string strWalk;
        for (int i = 0; i < msg.GetSize(); ++i)
            if (i != 6 && i != 35)
                strWalk += std::string(msg.GetFieldText(i)) + "|";
        out.push_back(strWalk);
    }
    return out;
}

// How many lines two runs show alike as one walk: the later run's first line stands somewhere
// in the earlier one's, and from there the two go on line for line to the end of either; 0 when
// no line of one begins such a stretch of the other.
size_t LinesAlike(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    for (const auto* pEarlier : {&a, &b}) {
        const std::vector<std::string>& earlier = *pEarlier;
        const std::vector<std::string>& later = pEarlier == &a ? b : a;
        for (size_t i = 0; i < earlier.size(); ++i) {
            size_t n = 0;
            while (i + n < earlier.size() && n < later.size() && earlier[i + n] == later[n])
                ++n;
            if (n > 0 && (i + n == earlier.size() || n == later.size()))
                return n;
        }
    }
    return 0;
}

// The load after the login, then market data, an order, a forward order, a contract closed in
// part, an option exercised, and the reports they change, with the market standing still, so
// that only the seed and the requests decide the replies.
std::vector<std::string> LoadSession(unsigned nSeed)
{
    CSimSession s;
    EXPECT_TRUE(s.Start({"--seed", std::to_string(nSeed), "--rate", "0"}));
    EXPECT_TRUE(s.Handshake());
    s.LoginAndLoad("trader", "secret", 4, 10, "1002", "10020");
    for (const char* psz : {"SQ", "OB", "LX", "FQ"})
        s.Request(psz, "");
    s.Request("KR", "||1002|10020|1|1|101|2000|3|||0|||secret");
    s.Request("KS", "||1002|10020|0|0|0|1000000|0||2");
    s.Request("IK", "||1002|10020|3");
    s.Request("TK", "||1002|10020|261101|261231|||||2");
    s.Request("KA", "||1002|10020|1|101|1000|0|3|1||secret");
    s.Request("KI", "||1002|10020|2|261207|1|10020|1|102|1|4000|||secret||||0.0");
    s.Request("XO", "||1002|1|10020|ALPNLI|16|1");
    for (const char* psz : {"KB", "EF", "KN"})
        s.Request(psz, "||1002|10020|0|0|1000000|0||2");
    s.Request("IH", "1002|10020|3");
    s.Drain();
    return s.lines;
}

// The live US quotations of one server per seed, all running at once, each read from its
// subscription on, in turn so that none stops taking, until each run shows at least 40 lines
// alike with another run of its seed (a run of a seed of its own: 40 lines), or a server's run
// time ends. What is compared is where the lines stand in the market's walk, not how long a run
// took to log in or how fast it was read.
std::vector<std::vector<std::string>> LiveLines(const std::vector<unsigned>& seeds)
{
    static const size_t LINES = 40;
    std::vector<std::unique_ptr<CSimSession>> runs;
    bool bStarted = true;
    for (unsigned nSeed : seeds) {
        runs.push_back(std::make_unique<CSimSession>());
        bStarted = runs.back()->Start({"--seed", std::to_string(nSeed), "--rate", "2000"}) && bStarted;
    }
    // No live line reaches a session before its login: every run is asked before any is read.
    for (auto& pRun : runs)
        bStarted = bStarted && pRun->Handshake();
    for (auto& pRun : runs)
        AskForLiveTables(*pRun);
    for (auto& pRun : runs)
        bStarted = bStarted && ReadPastTheReplies(*pRun);
    std::vector<std::vector<std::string>> out(runs.size());
    if (!bStarted) {
        ADD_FAILURE() << "a run did not start, log in or answer its subscriptions";
        return out;
    }
    auto enough = [&](size_t i) {
        size_t nAlike = 0;
        bool bTwin = false;
        for (size_t j = 0; j < runs.size(); ++j)
            if (j != i && seeds[j] == seeds[i]) {
                bTwin = true;
                nAlike = std::max(nAlike, LinesAlike(out[i], out[j]));
            }
        return (bTwin ? nAlike : out[i].size()) >= LINES;
    };
    for (;;) {
        bool bAll = true;
        for (size_t i = 0; i < runs.size(); ++i) {
            bAll = bAll && enough(i);
            std::vector<std::string> lines;
            runs[i]->client.ReadUntil("~GS|", 100, &lines);
            for (std::string& line : LiveQuotes(lines))
                out[i].push_back(std::move(line));
            if (runs[i]->client.IsClosed()) {
                ADD_FAILURE() << "run " << i << " of seed " << seeds[i] << " stopped after " << out[i].size() << " lines";
                return out;
            }
        }
        if (bAll)
            return out;
    }
}

TEST(Determinism, OneSeedAndOneScriptGiveTheSameRepliesAndLiveLines)
{
    const std::vector<std::string> first = LoadSession(7);
    EXPECT_GT(first.size(), 50u);
    EXPECT_EQ(first, LoadSession(7));
    EXPECT_NE(first, LoadSession(8)) << "another seed, another book";

    const std::vector<std::vector<std::string>> runs = LiveLines({7, 7, 8});
    ASSERT_EQ(3u, runs.size());
    EXPECT_LE(40u, LinesAlike(runs[0], runs[1])) << "one seed, one walk: the same trades and quotes";
    const std::set<std::string> seven(runs[0].begin(), runs[0].end());
    const size_t nOtherSeedSame = static_cast<size_t>(
        std::count_if(runs[2].begin(), runs[2].end(), [&](const std::string& line) { return seven.count(line) > 0; }));
    EXPECT_LE(nOtherSeedSame * 2, runs[2].size()) << "another seed walks another way";
    EXPECT_GT(40u, LinesAlike(runs[0], runs[2]));
}

TEST(Live, LinesFollowTheSubscriptions)
{
    CSimSession s;
    ASSERT_TRUE(s.Start({"--rate", "2000"}));
    ASSERT_TRUE(s.Handshake());
    s.Request("UL", "trader|secret|");
    s.Request("GS", "ALPN|1");
    s.Request("GS", "CRST|1");
    auto symbols = [&] {
        std::map<std::string, int> seen;
        for (const std::string& line : s.client.ReadFor(300))
            if (line.rfind("~GS|", 0) == 0)
                ++seen[CServerMessage(line.c_str(), 1).GetFieldText(0)];
        return seen;
    };
    std::map<std::string, int> seen = symbols();
    EXPECT_EQ(2u, seen.size());
    EXPECT_LT(0, seen["ALPN"]);
    EXPECT_LT(0, seen["CRST"]);
    s.Request("GS", "CRST|0");
    symbols();                          // what was on its way before the request
    seen = symbols();
    EXPECT_EQ(1u, seen.size());
    EXPECT_LT(0, seen["ALPN"]);
}

TEST(Live, CompactQuotationsGoOnlyToUsersWhoCanReadThem)
{
    for (const char* pszUser : {"trader", "guest1"}) {
        CSimSession s;
        ASSERT_TRUE(s.Start({"--rate", "3000"}));
        ASSERT_TRUE(s.Handshake());
        s.Request("UL", std::string(pszUser) + "|" + (std::string(pszUser) == "trader" ? "secret" : pszUser) + "|");
        for (const char* psz : {"PRSM", "QNTL", "RVNS", "SLVT"})
            s.Request("GS", std::string(psz) + "|1");
        s.lines = s.client.ReadFor(600);
        s.checker.Check(s.lines);
        EXPECT_TRUE(s.checker.faults.empty()) << s.checker.faults.front();
        int nCompact = 0, nFull = 0;
        for (const std::string& line : s.lines)
            if (line.rfind("~GS|0|", 0) == 0)
                (CServerMessage(line.c_str(), 1).GetSize() == 2 ? nCompact : nFull)++;
        if (std::string(pszUser) == "trader") {
            EXPECT_LT(0, nCompact);
            EXPECT_EQ(0, nFull);
        } else {
            EXPECT_EQ(0, nCompact) << "role 16 cannot expand them";
            EXPECT_LT(0, nFull);
        }
    }
}

TEST(Pace, RateOfTenThousandForFiveSecondsDeliversFiftyThousandLines)
{
    CSimSession s;
    ASSERT_TRUE(s.Start({"--rate", "10000", "--run-time", "5", "--clock", "2026-12-07 09:29:57"}));
    ASSERT_TRUE(Subscribe(s));
    std::string line;
    while (s.client.ReadLine(line, 2000))
        s.lines.push_back(line);
    EXPECT_TRUE(s.client.IsClosed()) << "the run time ends the session";
    // Live quotations carry the market's event number: the last one tells how many the market
    // made, and they come in the order it made them. (A subscription's reply is the symbol's state
    // now, numbered by its own last event, which live lines of other symbols may have passed.)
    long nLast = -1, nLive = 0;
    for (const std::string& line : s.lines) {
        nLive += line.rfind("~GS|", 0) == 0 || line.rfind("~QQ|", 0) == 0 || line.rfind("~OU|", 0) == 0 ||
                 line.rfind("~TM|", 0) == 0 || line.rfind("~IX|", 0) == 0;
        if (line.rfind("~GS|0|", 0) != 0 || CServerMessage(line.c_str(), 1).GetSize() <= 35)
            continue;           // a reply, or a compact quotation, which carries no number
        const long nSeq = atol(line.substr(line.rfind('|') + 1).c_str());
        EXPECT_LT(nLast, nSeq);
        nLast = nSeq;
    }
    EXPECT_NEAR(50000.0, static_cast<double>(nLast + 1), 2500.0);
    EXPECT_GT(nLive, 15000) << "the lines of the tables it asked for reach the client";
    // The simulated clock moved with the lines: the minute it reached went out as "TI".
    EXPECT_EQ(1u, s.Lines("~TI|0|XC||93000").size());
}

TEST(Bounds, AClientThatStopsReadingNeitherStallsAnotherNorOutlivesTheRunTime)
{
    char szDir[] = "/tmp/tb-sim-bounds-XXXXXX";
    ASSERT_TRUE(mkdtemp(szDir));
    const std::string strLog = std::string(szDir) + "/server.log";
    CSimSession stalled;
    const auto start = std::chrono::steady_clock::now();
    // The run time leaves the stall bound (5 s without a byte taken) room to be met on a slow
    // machine (the sanitizers, other tests at once), where the socket's buffers take seconds to fill.
    ASSERT_TRUE(stalled.Start({"--rate", "50000", "--run-time", "20", "--log", strLog}));
    ASSERT_TRUE(Subscribe(stalled));
    // stalled reads no more from here on.

    CSimSession reader;
    ASSERT_TRUE(reader.client.Connect(stalled.server.Port()));
    reader.Request("VC", "0|80000");
    ASSERT_TRUE(reader.client.ReadUntil("~VC|", 2000));
    ASSERT_TRUE(reader.client.KeyExchange("0123456789ABCDEF0123456789ABCDEF"));
    reader.Request("UL", "viewer|viewer|");
    // Every request of the second client is answered while the first one stalls, well inside the
    // 5 s a stalled session is given (a loaded sanitizer run may take a second).
    for (int i = 0; i < 6; ++i) {
        reader.Request("VS", "1001");
        ASSERT_TRUE(reader.client.ReadUntil("~VS|", 3000)) << "request " << i;
        reader.client.ReadQuiet(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
    }
    EXPECT_EQ(0, stalled.server.Wait(16000)) << "the server ends at its run time";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(22));
    std::ifstream in(strLog);
    std::string line, strNotes;
    while (std::getline(in, line))
        if (line.rfind("! ", 0) == 0)
            strNotes += line + "\n";
    // Dropped by whichever bound it met first: the time without a byte taken or the queue's size.
    EXPECT_TRUE(strNotes.find("no byte taken") != std::string::npos || strNotes.find("MiB waiting") != std::string::npos)
        << strNotes;
}

// The trader's load with every write cut into one-byte pieces: the pieces go as fast as the
// client reads them, so the load is whole, in the time a load takes, and line for line the
// load of whole writes.
TEST(Bounds, LoadInOneBytePiecesIsTheLoadOfWholeWrites)
{
    auto load = [](const char* pszSplit) {
        CSimSession s;
        EXPECT_TRUE(s.Start({"--split", pszSplit}));
        EXPECT_TRUE(s.Handshake()) << "split " << pszSplit;
        s.LoginAndLoad("trader", "secret", 4, 10, "1002", "10020");
        EXPECT_FALSE(s.client.IsClosed()) << "split " << pszSplit;
        return s.lines;
    };
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> pieces = load("1");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const std::vector<std::string> whole = load("0");
    EXPECT_GT(whole.size(), 100u);
    EXPECT_EQ(whole, pieces);
}

// In one-byte pieces too, the stall bound counts only the time a client takes nothing: of two
// clients of an endless stream, the one that stops reading is dropped for it after 5 s, and the
// one that takes a little every half second outlives it.
TEST(Bounds, InPiecesOnlyAClientThatTakesNothingIsDropped)
{
    char szDir[] = "/tmp/tb-sim-pieces-XXXXXX";
    ASSERT_TRUE(mkdtemp(szDir));
    const std::string strLog = std::string(szDir) + "/server.log";
    CSimServerProcess server;
    ASSERT_TRUE(server.Start(TESTSERVER_PATH, {"--scenario", "stream", "--lines", "1000000000", "--split", "1",
                                               "--run-time", "30", "--idle-time", "5", "--log", strLog}));
    const auto start = std::chrono::steady_clock::now();
    CSimClient stalled, slow;
    for (CSimClient* p : {&stalled, &slow}) {
        ASSERT_TRUE(p->Connect(server.Port()));
        ASSERT_TRUE(p->KeyExchange("0123456789ABCDEF0123456789ABCDEF"));
    }
    auto notes = [&] {
        std::ifstream in(strLog);
        std::string line, strNotes;
        while (std::getline(in, line))
            if (line.rfind("! ", 0) == 0)
                strNotes += line + "\n";
        return strNotes;
    };
    std::vector<char> buf(1 << 16);
    size_t nTaken = 0;
    const auto end = start + std::chrono::seconds(15);
    while (notes().find("no byte taken") == std::string::npos && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const ssize_t n = recv(slow.Socket(), buf.data(), buf.size(), MSG_DONTWAIT);
        ASSERT_GT(n, 0) << "the slow client's session ended: " << notes();
        nTaken += static_cast<size_t>(n);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const std::string strNotes = notes();
    EXPECT_NE(std::string::npos, strNotes.find("no byte taken for 5 s")) << strNotes;
    EXPECT_GE(elapsed, std::chrono::seconds(5));
    EXPECT_EQ(1, std::count(strNotes.begin(), strNotes.end(), '\n')) << "only the stalled session ended: " << strNotes;
    EXPECT_GT(nTaken, 100000u) << "the slow client's pieces kept coming";
}

}  // namespace
