// The removal helper's seam in its test build (never installed): one step
// that TIDEWISP_REMOVAL_SEAM scripts, done once, the first time the removal
// reaches the named point and entry, as something else on the machine could
// do it there:
//
//   <point>:<name>:chown:<uid>      give the entry to <uid> (owner and group)
//   <point>:<name>:move:<path>      move the entry away to <path>, same disk
//
// <point> is surveying, removing or emptied (NoFollowRemoval::Seam::Point).

#include "RemovalSeam.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

class ScriptedRemovalSeam : public NoFollowRemoval::Seam
{
public:
    explicit ScriptedRemovalSeam(const std::string &script)
    {
        size_t at = 0;
        for (std::string *field : {&m_point, &m_name, &m_action}) {
            const size_t colon = script.find(':', at);
            if (colon == std::string::npos)
                return;
            *field = script.substr(at, colon - at);
            at = colon + 1;
        }
        m_argument = script.substr(at);
    }

    void at(Point point, int folder, const std::string &name) override
    {
        if (m_done || name != m_name || m_point != pointName(point))
            return;
        m_done = true;
        int result = -1;
        if (m_action == "chown") {
            const auto id = unsigned(std::strtoul(m_argument.c_str(), nullptr, 10));
            result = ::fchownat(folder, name.c_str(), id, id, AT_SYMLINK_NOFOLLOW);
        } else if (m_action == "move") {
            result = ::renameat(folder, name.c_str(), AT_FDCWD, m_argument.c_str());
        }
        if (result != 0)
            std::perror(("seam: " + m_action + " " + name).c_str());
    }

private:
    static std::string pointName(Point point)
    {
        switch (point) {
        case Point::Surveying: return "surveying";
        case Point::Removing: return "removing";
        case Point::Emptied: return "emptied";
        }
        return {};
    }

    std::string m_point;
    std::string m_name;
    std::string m_action;
    std::string m_argument;
    bool m_done = false;
};

} // namespace

NoFollowRemoval::Seam *removalSeam()
{
    const char *script = std::getenv("TIDEWISP_REMOVAL_SEAM");
    if (!script || !*script)
        return nullptr;
    static ScriptedRemovalSeam seam{script};
    return &seam;
}
