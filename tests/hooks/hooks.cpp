// Test-only extension: the module's registration step applied to any object,
// and the text lookup on a table whose probe sequences wrap around its end.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "../../src/lookup.hpp"

namespace tessamir {
int register_classes(PyObject* module);
}

namespace {

using tessamir::first_slot;

// Two texts whose probe sequences both start at the last slot of a table of
// two keys: the second key lies in slot 0, past the end. Found by the
// compiler among the two-letter texts, for the table's first hash seed, so
// that no edit of the hash loses the case.
struct WrappingTexts {
    char text[2][3]{};
};

constexpr unsigned wrapping_bits = tessamir::slot_bits(2);
constexpr std::size_t last_slot = (std::size_t(1) << wrapping_bits) - 1;

consteval WrappingTexts wrapping_texts() {
    WrappingTexts found;
    int count = 0;
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b = 'a'; b <= 'z' && count < 2; ++b) {
            const char text[2] = {a, b};
            if (first_slot(std::string_view(text, 2), 1, wrapping_bits) == last_slot) {
                found.text[count][0] = a;
                found.text[count][1] = b;
                ++count;
            }
        }
    }
    return found;
}

constexpr WrappingTexts wrapping = wrapping_texts();
constexpr auto wrapping_table = tessamir::enum_table(std::array<tessamir::Member, 2>{
    tessamir::Member{nullptr, std::string_view(wrapping.text[0], 2)},
    tessamir::Member{nullptr, std::string_view(wrapping.text[1], 2)}});
static_assert(wrapping.text[1][0] != 0, "two texts start at the last slot");
static_assert(wrapping_table.bits == wrapping_bits && wrapping_table.seed == 1 && wrapping_table.max_probe == 1,
              "the table was searched for with its first seed");
static_assert(first_slot(wrapping_table.keys[1], 1, wrapping_bits) == last_slot &&
                  wrapping_table.slots[0] == sizeof(tessamir::KeyEntry),
              "the second text's probe sequence wraps to slot 0");
static_assert(wrapping_table.lookup_complete());
constexpr tessamir::TextLookup wrapping_lookup = wrapping_table.lookup();

const tessamir::KeyEntry* no_long_texts(const char*, std::size_t) { return nullptr; }

// The texts of the table, in member order.
PyObject* wrapping_keys(PyObject*, PyObject*) {
    return Py_BuildValue("(s#s#)", wrapping.text[0], Py_ssize_t{2}, wrapping.text[1], Py_ssize_t{2});
}

// The member the table's run-time lookup finds for a text, or None.
PyObject* find_wrapping(PyObject*, PyObject* text) {
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text, &size);
    if (bytes == nullptr) return nullptr;
    const tessamir::KeyEntry* key = wrapping_lookup.find<no_long_texts>(bytes, static_cast<std::size_t>(size));
    if (key == nullptr) Py_RETURN_NONE;
    return PyLong_FromLong(key->member);
}

PyObject* register_classes(PyObject*, PyObject* target) {
    if (tessamir::register_classes(target) < 0) return nullptr;
    Py_RETURN_NONE;
}

PyMethodDef methods[] = {
    {"register_classes", register_classes, METH_O, ""},
    {"wrapping_keys", wrapping_keys, METH_NOARGS, ""},
    {"find_wrapping", find_wrapping, METH_O, ""},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module_def = {PyModuleDef_HEAD_INIT, "_tessamir_hooks", "", 0, methods,
                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__tessamir_hooks(void) {
    PyObject* module = PyModule_Create(&module_def);
#ifdef Py_GIL_DISABLED
    if (module != nullptr && PyUnstable_Module_SetGIL(module, Py_MOD_GIL_NOT_USED) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
#endif
    return module;
}
