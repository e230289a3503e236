#pragma once

// The securities the price pane attaches besides its own: the list it
// keeps while no attach add-in holds one, the kinds that follow the shown
// security (its market's index, its kind-1 related symbols such as the A/H
// partner, its kind-2 ones such as the commodity) and how a code change
// swaps the old security's automatic codes for the new one's. Pure list
// editing: the pane hands the result to the add-in and refreshes. It lives
// on the pane's thread, which the pane checks, and takes no locks.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quotes::charts {

class TKLineAttachments {
public:
    // The related codes of a security of a kind (1 A/H partner, 2
    // commodity), by default the quotes add-in's "IRelatedSymbol" service
    // in the shared cache; none without it.
    std::function<std::vector<std::string>(const std::string& code, int kind)> RelatedSymbols;
    // The index code of a security's information (its market's index), by
    // default the security manager's in the shared cache; empty when none.
    std::function<std::string(const std::string& code)> SecurityIndexCode;
    std::vector<std::string> RelatedCodesOf(const std::string& code, int kind) const;
    std::string IndexCodeOf(const std::string& code) const;

    // The list ("A,B") while no attach add-in keeps one.
    const std::string& OwnCodes() const { return m_ownCodes; }
    void SetOwnCodes(const std::string& v) { m_ownCodes = v; }

    // The kinds that follow the shown security.
    bool AttachIndex() const { return m_index; }
    bool AttachHStock() const { return m_hstock; }
    bool AttachCommodity() const { return m_commodity; }
    bool AnyAutomatic() const { return m_index || m_hstock || m_commodity; }
    void ClearAutomatic() { m_index = m_hstock = m_commodity = false; }

    // The list with every related code of a kind of `code` added (v) or
    // taken out (!v), the kind's flag following; none, and no flag change,
    // when the security has no such code.
    std::optional<std::string> WithRelated(const std::string& attached, const std::string& code, int kind, bool v);
    // The same for the security's index code.
    std::optional<std::string> WithIndex(const std::string& attached, const std::string& code, bool v);
    // After the user edited the list: a kind whose codes were taken out no
    // longer follows the security.
    void KeepKindsListed(const std::vector<std::string>& codes, const std::string& code);

    // A code change: before the data object takes the new code the old
    // security's automatic codes go (the old one is the last change's,
    // else `current`); after it, the new one's come. The list to attach
    // when it differs from `attached`.
    void BeginCodeChange(const std::string& attached, const std::string& current);
    std::optional<std::string> EndCodeChange(const std::string& attached, const std::string& newCode);

private:
    // The codes of the following kinds of a security.
    std::vector<std::string> AutomaticCodes(const std::string& code) const;

    std::string m_ownCodes;
    bool m_index = false, m_hstock = false, m_commodity = false;
    // The list without the old security's automatic codes, from the start
    // of a code change to its end.
    std::optional<std::vector<std::string>> m_kept;
    // The security of the last code change: a data object shared with a
    // widget the change reached first already holds the next one.
    std::string m_shownCode;
};

}  // namespace quotes::charts
