// SPDX-License-Identifier: Apache-2.0
#pragma once
// The removable drives the SD card import looks at. A card reader shows up as
// a removable volume; the import reads only the root folder of each one.

#include <optional>
#include <string>
#include <vector>

namespace vx31 {

class RemovableVolumes {
public:
    virtual ~RemovableVolumes() = default;
    // Root folders of the removable volumes, the volume holding the system
    // left out, in the order in which they are to be searched. nullopt when
    // the system volume cannot be told apart: the import then does nothing,
    // rather than risk treating the system disk as a card.
    virtual std::optional<std::vector<std::u16string>> removableRoots() = 0;
};

// A fixed answer, for tests and for tools that name the card folder.
class FixedRemovableVolumes : public RemovableVolumes {
public:
    explicit FixedRemovableVolumes(std::optional<std::vector<std::u16string>> roots) : roots_(std::move(roots)) {}
    std::optional<std::vector<std::u16string>> removableRoots() override { return roots_; }

private:
    std::optional<std::vector<std::u16string>> roots_;
};

}  // namespace vx31
