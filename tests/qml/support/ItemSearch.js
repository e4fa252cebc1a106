.pragma library

// The first item named `name` under `root` (depth first, `root` itself
// included), or null. Looks through every child item, shown or not.
function find(root, name) {
    if (!root)
        return null
    if (root.objectName === name)
        return root
    const kids = root.children || []
    for (let i = 0; i < kids.length; ++i) {
        const hit = find(kids[i], name)
        if (hit)
            return hit
    }
    return null
}
