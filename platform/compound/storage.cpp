/*
 * Reads and writes compound files through libgsf. Each library object is held in a shared_ptr that
 * gives up its reference at the end, so a Storage or Stream lives independently of the one it was
 * found in. Lookups go by child index and compare names in ANSI, while the library's own names are
 * UTF-8. Both ways in, Storage::open() and build(), start the library before they use it.
 */
#include "compound/storage.h"

#include <gsf/gsf.h>

#include <algorithm>
#include <cstdio>

#include "base/drives.h"
#include "base/text.h"

namespace tamrel::compound {
namespace {

using Object = std::shared_ptr<void>;

// Takes over the caller's reference, so pass only results that the caller must release. Null gives
// an empty pointer, and g_object_unref() is not called for it.
Object own(void* object) {
    return object ? Object(object, g_object_unref) : nullptr;
}

// The library complains on standard error about every damaged file; our callers get a result instead.
void startLibrary() {
    // A local static is initialized once, even when several threads arrive together.
    static const bool started = [] {
        gsf_init();
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(
                domain, G_LOG_LEVEL_MASK, [](auto...) {}, nullptr);
        return true;
    }();
    (void)started;
}

bool isStorage(const Object& element) {
    // The library answers -1 for a stream; 0 is a storage that is empty.
    return gsf_infile_num_children(GSF_INFILE(element.get())) >= 0;
}

std::string nameAt(GsfInfile* storage, int index) {
    return utf8ToAnsi(textOf(gsf_infile_name_by_index(storage, index)));
}

Object findElement(const Object& parent, std::string_view name) {
    GsfInfile* storage = GSF_INFILE(parent.get());
    for (int index = 0, count = gsf_infile_num_children(storage); index < count; ++index)
        if (equalIgnoringCase(nameAt(storage, index), name))
            return own(gsf_infile_child_by_index(storage, index));
    return nullptr;
}

using Streams = std::map<std::string, std::vector<std::uint8_t>>;

void writeStorage(GsfOutfile* storage, const Streams& streams) {
    // Streams under one storage are gathered first, so that the storage is created only once.
    // "A\B\C" is filed under "A" as "B\C", and the recursion cuts it again.
    std::map<std::string, Streams> storages;
    for (const auto& [path, bytes] : streams) {
        if (const std::size_t cut = path.find('\\'); cut != std::string::npos) {
            storages[path.substr(0, cut)][path.substr(cut + 1)] = bytes;
            continue;
        }
        const Object stream = own(gsf_outfile_new_child(storage, ansiToUtf8(path).c_str(), FALSE));
        gsf_output_write(GSF_OUTPUT(stream.get()), bytes.size(), bytes.data());
        gsf_output_close(GSF_OUTPUT(stream.get()));
    }
    for (const auto& [name, content] : storages) {
        const Object child = own(gsf_outfile_new_child(storage, ansiToUtf8(name).c_str(), TRUE));
        writeStorage(GSF_OUTFILE(child.get()), content);
    }
    // Closed last, when all children have been written and closed. For the root, this completes
    // the file that build() then copies.
    gsf_output_close(GSF_OUTPUT(storage));
}

}  // namespace

std::uint64_t Stream::size() const {
    return static_cast<std::uint64_t>(gsf_input_size(GSF_INPUT(input_.get())));
}

std::size_t Stream::readAt(std::uint64_t position, std::span<std::uint8_t> buffer) const {
    // Also keeps the subtraction below from wrapping. With 10 bytes, position 8 and a buffer of 4,
    // the count is 2.
    if (position >= size() || buffer.empty()) return 0;
    const std::size_t count = std::min<std::uint64_t>(buffer.size(), size() - position);
    GsfInput* input = GSF_INPUT(input_.get());
    // The seek answers true on failure. It is needed every time, because copies of a stream share
    // one input and its position.
    const bool seekFailed = gsf_input_seek(input, static_cast<gsf_off_t>(position), G_SEEK_SET);
    return !seekFailed && gsf_input_read(input, count, buffer.data()) ? count : 0;
}

std::optional<Storage> Storage::open(std::string_view path) {
    startLibrary();
    const Result<HostPath> hostPath = toHostPath(path);
    // The "e" keeps programs started later from inheriting the file.
    std::FILE* file = hostPath ? std::fopen(hostPath->c_str(), "rbe") : nullptr;
    if (!file) return {};
    // On success the input owns the file and closes it; on failure it is still ours to close.
    const Object input = own(gsf_input_stdio_new_FILE("document", file, /*keep_open=*/FALSE));
    if (!input) {
        std::fclose(file);
        return {};
    }
    Object root = own(gsf_infile_msole_new(GSF_INPUT(input.get()), nullptr));
    return root ? std::optional(Storage(std::move(root))) : std::nullopt;
}

std::optional<Storage> Storage::storage(std::string_view name) const {
    // The first element with a matching name decides: if it is of the other kind, the answer is
    // nothing.
    Object element = findElement(input_, name);
    return element && isStorage(element) ? std::optional(Storage(std::move(element))) : std::nullopt;
}

std::optional<Stream> Storage::stream(std::string_view name) const {
    Object element = findElement(input_, name);
    return element && !isStorage(element) ? std::optional(Stream(std::move(element))) : std::nullopt;
}

std::vector<std::string> Storage::streamNames() const {
    std::vector<std::string> names;
    GsfInfile* storage = GSF_INFILE(input_.get());
    for (int index = 0, count = gsf_infile_num_children(storage); index < count; ++index) {
        // Whether an element is a stream shows only once it is opened.
        const Object element = own(gsf_infile_child_by_index(storage, index));
        if (element && !isStorage(element)) names.push_back(nameAt(storage, index));
    }
    return names;
}

std::vector<std::uint8_t> build(const Streams& streams) {
    startLibrary();
    const Object memory = own(gsf_output_memory_new());
    // The temporary outfile lives until writeStorage() returns. `memory` must live longer, as the
    // bytes below belong to it until they are copied.
    writeStorage(GSF_OUTFILE(own(gsf_outfile_msole_new(GSF_OUTPUT(memory.get()))).get()), streams);
    const std::uint8_t* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    return {bytes, bytes + gsf_output_size(GSF_OUTPUT(memory.get()))};
}

}  // namespace tamrel::compound
