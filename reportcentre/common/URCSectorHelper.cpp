/*
 * Clears a sector tree in two passes, calling ReleaseNode for the nodes first and emptying the
 * tree afterwards.
 */
#include "reportcentre/common/URCSectorHelper.h"

namespace reportcentre {

void TZrBaseURCSectorHelper::ClearNodes(TZrURCCheckTree& ATree) {
    for (TZrURCCheckTree::Node node : ATree.AllNodes())
        ReleaseNode(node);
    ATree.Clear();
}

}  // namespace reportcentre
