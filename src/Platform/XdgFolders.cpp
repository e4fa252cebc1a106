/*
 * Both folders come from HomeFolders::system(), so they follow its rules exactly.
 */
#include "Platform/XdgFolders.h"

#include "Platform/HomeFolders.h"

namespace XdgFolders {

QString configHome()
{
    return HomeFolders::system().configHome();
}

QString dataHome()
{
    return HomeFolders::system().dataHome();
}

} // namespace XdgFolders
