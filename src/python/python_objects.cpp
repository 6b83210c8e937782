#include "python/python_objects.h"

namespace py = pybind11;

namespace examview {

namespace {

// Python's collector of cycles paused while it lives: the values of many files are many
// containers, none in a cycle, which the collector would go through again and again.
class CollectorPaused {
  public:
    CollectorPaused() : collecting_(PyGC_Disable() != 0) {}
    ~CollectorPaused() {
        if (collecting_) {
            PyGC_Enable();
        }
    }
    CollectorPaused(const CollectorPaused&) = delete;
    CollectorPaused& operator=(const CollectorPaused&) = delete;

  private:
    bool collecting_;
};

}  // namespace

py::array objectArray(std::vector<py::object> items) {
    py::array array(py::dtype("O"),
                    std::vector<py::ssize_t>{static_cast<py::ssize_t>(items.size())});
    auto** slots = static_cast<PyObject**>(array.mutable_data());
    // Every slot of a new object array holds a reference (to None), replaced here.
    for (std::size_t i = 0; i < items.size(); ++i) {
        Py_XDECREF(slots[i]);
        slots[i] = items[i].release().ptr();
    }
    return array;
}

py::tuple pythonTexts(const std::vector<std::string>& texts, PythonTexts& made) {
    py::tuple tuple(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        PyTuple_SET_ITEM(tuple.ptr(), static_cast<py::ssize_t>(i),
                         made.of(texts[i]).inc_ref().ptr());
    }
    return tuple;
}

py::list unpickled(const std::string& pickle) {
    const CollectorPaused paused;
    return py::module_::import("pickle").attr("loads")(
        py::memoryview::from_memory(pickle.data(), static_cast<py::ssize_t>(pickle.size())));
}

}  // namespace examview
