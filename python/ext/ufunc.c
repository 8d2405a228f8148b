/* calvora._ufunc: the scalar exports of libcalvora as numpy ufuncs.
 *
 * The module holds no numerics of its own: create(path) opens the library
 * the binding has loaded (the same file, so the same copy of its state),
 * looks every scalar export up by name and wraps it in a ufunc whose inner
 * loop calls it once per element (the few exports that pass single numbers
 * through pointers make ufuncs of several outputs).  The loops need no Python API, so numpy
 * runs them with the GIL released, and numpy does the broadcasting, the
 * out= arguments and the choice of loop by dtype (an argument that cannot be
 * cast safely to the export's C type is refused with TypeError).
 *
 * The table of exports and loops is generated from the public headers
 * (tools/exports/gen_ufuncs.py).
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>

#include <dlfcn.h>
#include <fenv.h>
#include <math.h>
#include <stdint.h>

#include "calvora.h"

/* The exports' guard values are their answers, not floating-point errors:
   the flags a loop's calls raised are cleared, so numpy warns of none.  An
   integer argument outside the export's C type (in the loops that take
   int64) raises the invalid flag: numpy's "invalid value" warning, or
   FloatingPointError under numpy.errstate(invalid="raise"). */
static void LoopDone(int invalid)
{
    feclearexcept(FE_ALL_EXCEPT);
    if (invalid)
        feraiseexcept(FE_INVALID);
}

#include "ufunc_table.h"

static PyObject *Create(PyObject *self, PyObject *arg)
{
    (void)self;
    PyObject *bytes = NULL;
    if (!PyUnicode_FSConverter(arg, &bytes))
        return NULL;
    const char *path = PyBytes_AS_STRING(bytes);
    void *lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (lib == NULL) {
        PyErr_Format(PyExc_OSError, "cannot load %s: %s", path, dlerror());
        Py_DECREF(bytes);
        return NULL;
    }
    /* The ufuncs keep pointers to these arrays for as long as they live;
       each call of create makes its own (the binding calls it once). */
    PyUFuncGenericFunction *loops = PyMem_Calloc(2 * UFUNC_COUNT, sizeof *loops);
    void **data = PyMem_Calloc(2 * UFUNC_COUNT, sizeof *data);
    PyObject *out = PyDict_New();
    if (loops == NULL || data == NULL || out == NULL) {
        PyErr_NoMemory();
        goto fail;
    }
    for (int i = 0; i < UFUNC_COUNT; ++i) {
        const struct UfuncExport *e = &kUfuncs[i];
        void *fn = dlsym(lib, e->name);
        if (fn == NULL) {
            PyErr_Format(PyExc_OSError, "%s has no export %s: the library is older than this module", path, e->name);
            goto fail;
        }
        for (int k = 0; k < e->nloops; ++k) {
            loops[2 * i + k] = e->loops[k];
            data[2 * i + k] = fn;
        }
        PyObject *u = PyUFunc_FromFuncAndData(&loops[2 * i], &data[2 * i], (char *)e->types, e->nloops, e->nin,
                                              e->nout, PyUFunc_None, e->name, e->doc, 0);
        if (u == NULL || PyDict_SetItemString(out, e->name, u) < 0) {
            Py_XDECREF(u);
            goto fail;
        }
        Py_DECREF(u);
    }
    Py_DECREF(bytes);
    return out;
fail:
    /* ufuncs already made point into the arrays: those are kept */
    if (out == NULL || PyDict_Size(out) == 0) {
        PyMem_Free(loops);
        PyMem_Free(data);
    }
    Py_XDECREF(out);
    Py_DECREF(bytes);
    return NULL;
}

static PyMethodDef kMethods[] = {
    {"create", Create, METH_O,
     "create(path) -> {name: ufunc}\n\nOpens the library at path and makes a ufunc of each scalar export."},
    {NULL, NULL, 0, NULL},
};

static struct PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT, "calvora._ufunc",
    "The scalar exports of libcalvora as numpy ufuncs; use calvora.ufunc.", -1, kMethods,
    NULL, NULL, NULL, NULL,
};

PyMODINIT_FUNC PyInit__ufunc(void)
{
    import_array();
    import_umath();
    PyObject *m = PyModule_Create(&kModule);
    if (m == NULL)
        return NULL;
    PyObject *names = PyTuple_New(UFUNC_COUNT);
    if (names == NULL) {
        Py_DECREF(m);
        return NULL;
    }
    for (int i = 0; i < UFUNC_COUNT; ++i)
        PyTuple_SET_ITEM(names, i, PyUnicode_FromString(kUfuncs[i].name));
    if (PyModule_AddObject(m, "names", names) < 0) {
        Py_DECREF(names);
        Py_DECREF(m);
        return NULL;
    }
    return m;
}
