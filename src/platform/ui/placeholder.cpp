// placeholder so the window library has a source until the first window lands
