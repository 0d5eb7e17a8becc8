/*
 * Runs one test session against the simulated server. Start launches the server, Handshake
 * connects and walks up to the login dialog, and LoginAndLoad sends the login and the requests
 * that follow it. Every request goes through Request, which records its mnemonic and header number
 * in the checker under the link the client returns, so each reply can be matched.
 */
#include "SimSession.h"

bool CSimSession::Start(const std::vector<std::string>& options)
{
    std::vector<std::string> args = {"--run-time", "30", "--idle-time", "10", "--rate", "0"};
    // Caller options come after the defaults.
    args.insert(args.end(), options.begin(), options.end());
    return server.Start(TESTSERVER_PATH, args);
}

long CSimSession::Request(const std::string& strMnemonic, const std::string& strBody)
{
    // Header numbers count up from 501: the first request gets "501" and the third gets "503".
    const std::string strNumber = std::to_string(500 + ++nRequests);
    const long nLink = client.Send(strMnemonic, strBody, strNumber);
    checker.requests[nLink] = {strMnemonic, strNumber};
    return nLink;
}

bool CSimSession::Handshake(const std::string& strLanguage)
{
    if (!client.Connect(nPort != 0 ? nPort : server.Port()))
        return false;
    Request("VC", "0|80000");
    // Each wait gives up after 5000 ms and fails the handshake.
    if (!client.ReadUntil("~VC|", 5000, &lines))
        return false;
    Request("XC", "||");
    if (!client.ReadUntil("~EN|", 5000, &lines))
        return false;
    if (!client.KeyExchange("00112233445566778899AABBCCDDEEFF"))
        return false;
    Request("MT", "");
    Request("EM", strLanguage + "|0");
    return client.ReadUntil("~EN|", 5000, &lines);
}

void CSimSession::LoginAndLoad(const std::string& strUser, const std::string& strPassword, int nRole, int nKseLevel,
                               const std::string& strNumber, const std::string& strAccount)
{
    Request("UL", strUser + "|" + strPassword + "|");
    Request("CT", "0");
    // The four extra requests go only to users with a KSE level of 10 or more.
    if (nKseLevel >= 10)
        for (const char* psz : {"SL", "TU", "GM", "GG"})
            Request(psz, "");
    Request("HD", "1");
    Request("VS", strNumber);
    // Roles 3 and above also send XC and CL with their number.
    if (nRole >= 3) {
        Request("XC", "||" + strNumber + "|" + strAccount);
        Request("CL", "||" + strNumber + "|");
    }
    Request("VX", "||" + strNumber + "|0");
    Request("LI", "||" + strNumber + "|0|");
    for (const char* pszMarket : {"4", "8", "16"})
        Request("DS", std::string("||") + pszMarket);
    Request("FR", "|||0");
    Request("TL", "M*|");
    Request("RN", "||ALPN|8");
    // Collects the replies to all these requests before returning.
    Drain();
}

void CSimSession::Drain(int nMs)
{
    for (const std::string& line : client.ReadQuiet(nMs))
        lines.push_back(line);
}

std::vector<std::string> CSimSession::Lines(const std::string& strPrefix) const
{
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.rfind(strPrefix, 0) == 0)
            out.push_back(line);
    return out;
}
